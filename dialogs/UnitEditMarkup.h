// dialogs/UnitEditMarkup.h — TFormEditMarkup, a plain modal editor for a piece of HTML markup typed
// to be inserted as it stands.
#pragma once
#include <QPlainTextEdit>
#include <optional>

#include "dialogs/PropertyDialog.h"

namespace plovane {

class TFormEditMarkup : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TFormEditMarkup(const QString& text, QWidget* parent = nullptr);
    void Fill() override {}
    void Apply() override {}
    QString Text() const { return MemoMarkup->toPlainText(); }

private:
    QPlainTextEdit* MemoMarkup;
};

// The edited text on OK; nothing on Cancel.
std::optional<QString> EditMarkup(const QString& text);

}  // namespace plovane
