/*
 * Lets the user edit a piece of markup in a fixed-pitch plain-text box on a single page and
 * returns the edited text on OK.
 */
#include "dialogs/UnitEditMarkup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QVBoxLayout>

namespace plovane {

TFormEditMarkup::TFormEditMarkup(const QString& text, QWidget* parent)
    : TPropertyDialog(QStringLiteral("HTML Markup"), Buttons::OKCancel, parent),
      MemoMarkup(new QPlainTextEdit) {
    setObjectName(QStringLiteral("FormEditMarkup"));
    QWidget* page = AddPage("TabSheetMarkup", QStringLiteral("Markup"));
    MemoMarkup->setObjectName(QStringLiteral("MemoMarkup"));
    MemoMarkup->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoMarkup->setMinimumSize(480, 240);
    MemoMarkup->setPlainText(text);
    // Index 0 puts the editor at the top of the page's layout.
    qobject_cast<QVBoxLayout*>(page->layout())->insertWidget(0, MemoMarkup);
    OKButton()->setDefault(false);  // Enter starts a new line
    OKButton()->setAutoDefault(false);
}

std::optional<QString> EditMarkup(const QString& text) {
    TFormEditMarkup dialog(text, QApplication::activeWindow());
    // Whenever Execute reports false, no text is returned.
    if (!dialog.Execute()) return std::nullopt;
    return dialog.Text();
}

}  // namespace plovane
