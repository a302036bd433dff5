/*
 * Edits the page body's background picture and colour, its text and link colours and its four
 * margins, all as plain attributes. The constructor lays out one Settings page with three
 * sections. Fill copies each attribute into its field, and Apply writes them back through the
 * shared field tables. The dialog offers an Apply button, so Apply can run several times while the
 * dialog stays open.
 */
#include "dialogs/UnitDOMBody.h"

#include <QApplication>

namespace plovane {

TFormDOMBody::TFormDOMBody(DomRef body, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Body Properties"), Buttons::OKCancelApply, parent),
      Body(std::move(body)) {
    setObjectName(QStringLiteral("FormDOMBody"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    QGridLayout* background = AddSection(settings, QStringLiteral("Background"));
    // Unlike the colour and margin edits, the picture edit is also handed the body's document.
    EditBackground = AddPictureEdit(background, "EditBackground", QStringLiteral("Image:"),
                                    Body.Ref(QStringLiteral("document")));
    EditBgColor = AddColorEdit(background, "EditBgColor", QStringLiteral("Color:"));
    QGridLayout* colours = AddSection(settings, QStringLiteral("Foreground Colors (Text)"));
    EditText = AddColorEdit(colours, "EditText", QStringLiteral("Default Text:"));
    EditLink = AddColorEdit(colours, "EditLink", QStringLiteral("Normal Links:"));
    EditVLink = AddColorEdit(colours, "EditVLink", QStringLiteral("Visited Links:"));
    EditALink = AddColorEdit(colours, "EditALink", QStringLiteral("Active Links:"));
    QGridLayout* margins = AddSection(settings, QStringLiteral("Page Margins"));
    // Margins are plain text edits, so whatever text is typed reaches the attribute unchanged, not
    // only numbers.
    EditLeftMargin = AddEdit(margins, "EditLeftMargin", QStringLiteral("Left:"));
    EditTopMargin = AddEdit(margins, "EditTopMargin", QStringLiteral("Top:"));
    EditRightMargin = AddEdit(margins, "EditRightMargin", QStringLiteral("Right:"));
    EditBottomMargin = AddEdit(margins, "EditBottomMargin", QStringLiteral("Bottom:"));
}

// Each entry pairs a field with the attribute it shows. A field left out here would open empty, so
// Fill and Apply must list the same fields.
void TFormDOMBody::Fill() {
    FillFields(Body, {{EditBackground, FieldRead::Attribute, QStringLiteral("background")},
                      {EditBgColor, FieldRead::Attribute, QStringLiteral("bgColor")},
                      {EditText, FieldRead::Attribute, QStringLiteral("text")},
                      {EditLink, FieldRead::Attribute, QStringLiteral("link")},
                      {EditVLink, FieldRead::Attribute, QStringLiteral("vLink")},
                      {EditALink, FieldRead::Attribute, QStringLiteral("aLink")},
                      {EditLeftMargin, FieldRead::Attribute, QStringLiteral("leftMargin")},
                      {EditTopMargin, FieldRead::Attribute, QStringLiteral("topMargin")},
                      {EditRightMargin, FieldRead::Attribute, QStringLiteral("rightMargin")},
                      {EditBottomMargin, FieldRead::Attribute, QStringLiteral("bottomMargin")}});
}

void TFormDOMBody::Apply() {
    // Every field is written as an attribute, margins included. StoreFields takes the entries in
    // the order listed.
    StoreFields(Body, {{EditBackground, FieldWrite::Attribute, QStringLiteral("background")},
                       {EditBgColor, FieldWrite::Attribute, QStringLiteral("bgColor")},
                       {EditText, FieldWrite::Attribute, QStringLiteral("text")},
                       {EditLink, FieldWrite::Attribute, QStringLiteral("link")},
                       {EditALink, FieldWrite::Attribute, QStringLiteral("aLink")},
                       {EditVLink, FieldWrite::Attribute, QStringLiteral("vLink")},
                       {EditLeftMargin, FieldWrite::Attribute, QStringLiteral("leftMargin")},
                       {EditTopMargin, FieldWrite::Attribute, QStringLiteral("topMargin")},
                       {EditRightMargin, FieldWrite::Attribute, QStringLiteral("rightMargin")},
                       {EditBottomMargin, FieldWrite::Attribute, QStringLiteral("bottomMargin")}});
}

// The dialog is built on the stack over the active window and returns Execute's result, so it
// lives only for this call.
bool EditBodyProperties(const DomRef& body) {
    TFormDOMBody dialog(body, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
