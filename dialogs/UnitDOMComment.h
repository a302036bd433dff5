// dialogs/UnitDOMComment.h — TFormDOMComment, "Comment Properties": the text of a comment.
#pragma once
#include <QPlainTextEdit>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormDOMComment : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormDOMComment(DomRef comment, QWidget* parent = nullptr);
    // A comment as the page holds it ("!", text "<!--x-->") shows "--x--"; a COMMENT element made
    // for insertion shows its text as it is.
    void Fill() override;
    void Apply() override;

private:
    bool IsPageComment() const;

    DomRef Comment;
    QPlainTextEdit* MemoComment;
};

bool EditComment(const DomRef& comment);

}  // namespace plovane
