// components/SearchDialogs.h — the modeless Find and Replace dialogs of the text editors, and the
// search they ask for.
//
// The dialogs only collect the settings: their buttons emit signals with the settings of the
// moment, and the window that owns the editor runs the search (RunSearch) on its editor. Both are
// made once and shown again, keeping their texts and options.
#pragma once
#include <QDialog>
#include <QString>

#include "components/SynEdit.h"
#include "platform/Prompter.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace plovane {

struct FindSettings {
    enum class Action { Find, Replace, ReplaceAll };
    QString text;
    QString replacement;
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
    Action action = Action::Find;
};

TSynEdit::SearchOptions ToSearchOptions(const FindSettings& settings);

// Runs the search on the editor from its caret; when nothing was found shows the information
// "Cannot find "<text>"". True when something was found.
bool RunSearch(TSynEdit& editor, const FindSettings& settings, Prompter& prompter = CurrentPrompter());

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    void Fill(const FindSettings& settings);
    // The fields as settings with the action Find.
    FindSettings Settings() const;
    // Shows, raises and activates the dialog with its search text selected.
    void ShowDialog();

    QLineEdit* EditFind = nullptr;
    QRadioButton* RadioUp = nullptr;
    QRadioButton* RadioDown = nullptr;
    QCheckBox* CheckMatchCase = nullptr;
    QCheckBox* CheckWholeWord = nullptr;
    QPushButton* ButtonFindNext = nullptr;
    QPushButton* ButtonCancel = nullptr;

signals:
    void FindNext(const plovane::FindSettings& settings);

protected:
    TFindDialog(bool withReplace, QWidget* parent);
    virtual void UpdateButtons();

    QLineEdit* EditReplace = nullptr;  // only in the replace dialog
    QVBoxLayout* ButtonColumn = nullptr;
};

class TReplaceDialog : public TFindDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    using TFindDialog::EditReplace;
    QPushButton* ButtonReplace = nullptr;
    QPushButton* ButtonReplaceAll = nullptr;

signals:
    void Replace(const plovane::FindSettings& settings);
    void ReplaceAll(const plovane::FindSettings& settings);

protected:
    void UpdateButtons() override;
};

}  // namespace plovane
