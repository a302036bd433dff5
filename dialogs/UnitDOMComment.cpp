/*
 * Edits the text of a comment in a single multi-line field. Page comments, whose tag name is "!",
 * keep their markers inside the text, so Fill strips them and Apply puts them back.
 */
#include "dialogs/UnitDOMComment.h"

#include <QApplication>
#include <QVBoxLayout>

namespace plovane {

TFormDOMComment::TFormDOMComment(DomRef comment, QWidget* parent)
    : TPropertyDialog(QStringLiteral("Comment Properties"), Buttons::OKCancel, parent),
      Comment(std::move(comment)),
      MemoComment(new QPlainTextEdit) {
    setObjectName(QStringLiteral("FormDOMComment"));
    QWidget* settings = AddPage("TabSheetSettings", QStringLiteral("Settings"));
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    MemoComment->setMinimumSize(360, 160);
    qobject_cast<QVBoxLayout*>(settings->layout())->insertWidget(0, MemoComment);
}

bool TFormDOMComment::IsPageComment() const {
    return Comment.Text(QStringLiteral("tagName")) == QLatin1String("!");
}

void TFormDOMComment::Fill() {
    const QString text = Comment.Text(QStringLiteral("text"));
    // For "<!--x-->" (size 8), mid(2, 5) gives "--x--", so only the leading "<!" and the closing
    // ">" are dropped.
    MemoComment->setPlainText(IsPageComment() ? text.mid(2, text.size() - 3) : text);
}

void TFormDOMComment::Apply() {
    const QString text = MemoComment->toPlainText();
    // Apply wraps "--x--" back into "<!--x-->", so opening and confirming without changes leaves
    // the text as it was.
    Comment.Put(QStringLiteral("text"),
                IsPageComment() ? QStringLiteral("<!") + text + QStringLiteral(">") : text);
}

bool EditComment(const DomRef& comment) {
    TFormDOMComment dialog(comment, QApplication::activeWindow());
    return dialog.Execute();
}

}  // namespace plovane
