/*
 * Shows a read-only summary of a page document: its title, path, charsets, counts of its
 * collections and text statistics. The constructor builds two pages of line edits through the
 * TPropertyDialog helpers and then makes every line edit read-only. Fill reads each value from the
 * document into its edit. Apply writes nothing and Cancel is hidden, so OK only closes the window.
 * ShowDocumentInformation runs the dialog over the active window and returns Execute's result.
 */
#include "dialogs/UnitDOMInformation.h"

#include <QApplication>
#include <QDir>

#include "dom/QelDOMTools.h"

namespace plovane {

QString PagePathName(const DomRef& document) {
    // A non-empty file path wins and is shown with the platform's separators, so on Windows
    // "C:/a/b.htm" becomes "C:\a\b.htm". Only an empty path falls back to the location's href.
    const QString path = DocumentFilePath(document);
    if (!path.isEmpty()) return QDir::toNativeSeparators(path);
    return document.Ref(QStringLiteral("location")).Text(QStringLiteral("href"));
}

TFormDOMInformation::TFormDOMInformation(DomRef document, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Document Information"), Buttons::OKCancel, parent),
      Document(std::move(document)) {
    setObjectName(QStringLiteral("FormDOMInformation"));
    // The base is built with OK and Cancel, and Cancel is then hidden, because nothing here can be
    // changed.
    CancelButton()->hide();
    QWidget* general = AddPage("TabSheetGeneral", QStringLiteral("General"));
    QGridLayout* page = AddSection(general, QStringLiteral("Document"));
    EditTitle = AddEdit(page, "EditTitle", QStringLiteral("Title:"));
    EditPathName = AddEdit(page, "EditPathName", QStringLiteral("Path Name:"));
    EditCharset = AddEdit(page, "EditCharset", QStringLiteral("Charset:"));
    EditDefaultCharset = AddEdit(page, "EditDefaultCharset", QStringLiteral("Default Charset:"));
    // Gives column 1 of the Document section at least 320 pixels, so the section is wide enough
    // for long titles and paths.
    page->setColumnMinimumWidth(1, 320);
    QGridLayout* counters = AddSection(general, QStringLiteral("Counters"));
    EditImages = AddEdit(counters, "EditImages", QStringLiteral("Images:"));
    EditLinks = AddEdit(counters, "EditLinks", QStringLiteral("Links:"));
    EditApplets = AddEdit(counters, "EditApplets", QStringLiteral("Applets:"));
    EditForms = AddEdit(counters, "EditForms", QStringLiteral("Forms:"));
    EditScripts = AddEdit(counters, "EditScripts", QStringLiteral("Scripts:"));
    EditPlugins = AddEdit(counters, "EditPlugins", QStringLiteral("Plugins:"));
    QWidget* info = AddPage("TabSheetPageInfo", QStringLiteral("Page Info"));
    QGridLayout* text = AddSection(info, QStringLiteral("Statistics"));
    EditWordCount = AddEdit(text, "EditWordCount", QStringLiteral("Word Count:"));
    EditCharacterCount = AddEdit(text, "EditCharacterCount", QStringLiteral("Character Count:"));
    EditSentenceCount = AddEdit(text, "EditSentenceCount", QStringLiteral("Sentence Count:"));
    EditTotalImageSize = AddEdit(text, "EditTotalImageSize", QStringLiteral("Total Image Size:"));
    // This runs after every AddEdit, so it catches each line edit the dialog holds, including any
    // made by the base class. An edit added after this line would stay editable.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setReadOnly(true);
}

void TFormDOMInformation::Fill() {
    // A counter is the named collection's length read as text, so the edit shows exactly what the
    // engine reports, with no conversion to a number.
    const auto count = [this](const char* collection) {
        return Document.Ref(QString::fromLatin1(collection)).Text(QStringLiteral("length"));
    };
    // Every value is computed before any edit is touched. The four statistics are formatted by
    // QString::number, and the image size gets a unit suffix, as in "5120 bytes".
    const QList<QPair<QLineEdit*, QString>> values = {
        {EditTitle, Document.Text(QStringLiteral("title"))},
        {EditPathName, PagePathName(Document)},
        {EditCharset, Document.Text(QStringLiteral("charset"))},
        {EditDefaultCharset, Document.Text(QStringLiteral("defaultCharset"))},
        {EditImages, count("images")},
        {EditLinks, count("links")},
        {EditApplets, count("applets")},
        {EditForms, count("forms")},
        {EditScripts, count("scripts")},
        {EditPlugins, count("plugins")},
        {EditWordCount, QString::number(CountWords(Document))},
        {EditCharacterCount, QString::number(CountWordCharacters(Document))},
        {EditSentenceCount, QString::number(CountSentences(Document))},
        {EditTotalImageSize, QString::number(TotalImageBytes(Document)) + QStringLiteral(" bytes")}};
    for (const auto& [edit, value] : values) {
        edit->setText(value);
        // Puts the cursor at the start, so a value wider than its edit shows its beginning rather
        // than its end.
        edit->setCursorPosition(0);
    }
}

void TFormDOMInformation::Apply() {}

bool ShowDocumentInformation(const DomRef& document) {
    // The dialog lives on the stack and is destroyed on return. Its parent is whatever window is
    // active, which may be none.
    TFormDOMInformation dialog(document, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
