// dialogs/PropertyDialog.h — what every element property dialog shares: the fixed-size modal window
// with its tabs, heading strips, labelled fields, colour and picture buttons, the OK / Cancel / Apply
// buttons, and the field tables that fill fields from an element and write them back.
//
// A dialog derives from TPropertyDialog, builds its fields in the constructor and implements Fill()
// (element -> fields) and Apply() (fields -> element). Execute() is the editing run: Fill, show
// modally, and on OK close, then Apply once more. Apply pressed in the dialog writes at once and
// keeps it open. An error while writing ends the run: the dialog closes, what was written before
// the failing field stays, and Execute() throws the error on to the command that opened it.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <exception>

#include "engine/DomRef.h"

class QPainter;

namespace plovane {

// ---- shared operations of the dialogs ----------------------------------------------------------

// A colour field takes typed letters in upper case; text set by the program stays as it is.
void MakeColorField(QLineEdit* field);
// The "..." beside a colour field: the shared colour dialog preset with the field's colour; on OK
// the field shows the chosen colour as six upper-case hex digits. Cancel leaves the field alone.
void PickColorForEdit(QLineEdit* field);
// The "..." beside a picture field: the open-picture dialog starts at the field's file (taken from
// the document's folder when relative); on OK the field holds the chosen file's address relative to
// the document (absolute for a document that has no file yet). Cancel leaves the field alone.
void PickPictureForField(QLineEdit* field, const DomRef& document);
// The heading strip of a group of fields: a gradient from the button shadow to the button face in
// 32 bands, the title in bold in the highlight colour, 3 pixels from the left, centred vertically.
void PaintSectionHeading(QPainter& painter, const QRect& strip, const QString& title,
                         const QPalette& palette);

// ---- field tables ------------------------------------------------------------------------------

// How a field is filled: the attribute as written (absent: empty), the element's scripting property
// as text, or the inline style value when set, else the attribute.
enum class FieldRead { Attribute, Property, StyleOrAttribute };
// How a field is written: the attribute (empty removes it) or the scripting property (empty too).
enum class FieldWrite { Attribute, Property };

struct FieldFill {
    QWidget* Field;
    FieldRead Read;
    QString Name;                   // the attribute or property
    QString StyleName = QString();  // StyleOrAttribute only: the style property ("width")
};

struct FieldStore {
    QWidget* Field;
    FieldWrite Write;
    QString Name;
};

// The text of a line edit, editable or fixed combo box (the selected item's text), check box
// ("true" / "false") or several-line text field.
QString FieldText(const QWidget* field);
// A fixed combo box selects the item equal to the text, letter case ignored, else its first item; a
// check box is checked when the text reads as true ("true", "-1", a number other than 0).
void SetFieldText(QWidget* field, const QString& text);

// In table order; each read goes to the engine, whose error ends the fill.
void FillFields(const DomRef& element, const QList<FieldFill>& table);
// In table order; an error stops at the failing field, the fields before it stay written.
void StoreFields(const DomRef& element, const QList<FieldStore>& table);

// ---- the dialog --------------------------------------------------------------------------------

class SectionHeading : public QWidget {
    Q_OBJECT
public:
    SectionHeading(const QString& title, QWidget* parent);
    QString Title() const { return Heading; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Heading;
};

class TPropertyDialog : public QDialog {
    Q_OBJECT
public:
    enum class Buttons { OKCancelApply, OKCancel };

    TPropertyDialog(const QString& caption, Buttons buttons, QWidget* parent = nullptr);

    virtual void Fill() = 0;
    virtual void Apply() = 0;

    // The editing run: Fill, show modally on the first tab, centred on the screen; OK closes, then
    // Applies. True for OK. Throws what Fill or an Apply threw.
    bool Execute();

    QTabWidget* Tabs() const { return PageControl; }
    QPushButton* OKButton() const { return ButtonOK; }
    QPushButton* CancelButton() const { return ButtonCancel; }
    QPushButton* ApplyButton() const { return ButtonApply; }

protected:
    // A tab of the dialog ("Settings" for most); its sections stack from the top.
    QWidget* AddPage(const char* name, const QString& caption);
    // A heading strip and below it a grid of label, field and button rows.
    QGridLayout* AddSection(QWidget* page, const QString& title);
    QLineEdit* AddEdit(QGridLayout* section, const char* name, const QString& label);
    // A colour field with its "..." button.
    QLineEdit* AddColorEdit(QGridLayout* section, const char* name, const QString& label);
    // A picture field with its "..." button; paths are made relative to `document`.
    QLineEdit* AddPictureEdit(QGridLayout* section, const char* name, const QString& label,
                              const DomRef& document);
    QComboBox* AddComboBox(QGridLayout* section, const char* name, const QString& label,
                           const QStringList& items, bool editable);
    // The button beside the field of the section's last row.
    QPushButton* AddFieldButton(QGridLayout* section, const char* name, const QString& caption);

    // The sections' fields line up in one column.
    void showEvent(QShowEvent* event) override;

private:
    void ButtonOKClick();
    void ButtonApplyClick();
    void AlignSections();
    int AddRow(QGridLayout* section, const QString& label, QWidget* field);

    QTabWidget* PageControl;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* ButtonApply;
    QList<QGridLayout*> Sections;
    std::exception_ptr Failure;
};

}  // namespace plovane
