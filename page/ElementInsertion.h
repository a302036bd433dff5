// page/ElementInsertion.h — the page's Insert and Form menus, Time/Date, and the dialogs an insert
// command borrows from the dialog library above this one, which offers them through
// RegisteredInsertDialogs(). An insert command whose dialog is not registered stays disabled.
#pragma once
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMenu>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "engine/DomRef.h"

namespace plovane {

class TFormChild;

struct ActiveXControl {
    QString Name;
    QString ClassId;  // without braces
};

struct InsertDialogs {
    std::function<std::optional<QString>()> TableWizard;  // the new table's HTML
    std::function<std::optional<ActiveXControl>()> ChooseActiveXControl;
    std::function<bool(const DomRef& applet)> EditApplet;
    std::function<bool(const DomRef& comment)> EditComment;
    std::function<bool(TFormChild& page, int start)> EditScripts;
    std::function<std::optional<QString>(const QString& text)> EditMarkup;  // the edited text on OK
};
InsertDialogs& RegisteredInsertDialogs();

// ---- the operations behind the commands --------------------------------------------------------

// "<!-- text -->" whose text cannot end the comment early: no "--" stays in it.
QString CommentMarkup(const QString& text);
// Pastes the comment at the selection. The engine drops a comment pasted alone, so a marker span
// goes in with it and is removed again; the marker is found as the element just pasted, by an
// identifier no element of the page carries.
void InsertComment(const DomRef& document, const QString& text);
// Makes the element from its start tag and puts it after the current element (at the end of the
// body when the current element is the body itself). Returns the element.
DomRef InsertElementAfter(const DomRef& document, const QString& startTag);
// The date in the locale's long date format, a blank, the time in its long time format.
QString DateTimeText(const QDateTime& when, const QLocale& locale = QLocale());
// The visitor access scripts: caption without "&", identifier, code.
struct VisitorScript {
    const char* Name;
    const char* Caption;
    const char* Identifier;
    const char* Code;
};
const QList<VisitorScript>& VisitorScripts();

// ---- the menus ---------------------------------------------------------------------------------

class ElementInsertion : public QObject {
    Q_OBJECT
public:
    explicit ElementInsertion(TFormChild& page);

    QMenu* InsertMenu() const { return MenuInsert; }
    QMenu* FormMenu() const { return MenuForm; }

    void InsertDateTime();
    void InsertPicture();
    void InsertLinkToFile();
    void InsertApplet();
    void InsertPlugin();
    void InsertActiveX();
    void InsertTable();
    void InsertCommentClick();
    void InsertScript();
    void InsertExternalScript();
    void InsertHTMLMarkup();
    void InsertAnchor();
    void ToggleList(const QString& format);

private:
    using Handler = std::function<void()>;
    QAction* Add(QMenu* menu, const char* name, const QString& caption, Handler handler,
                 std::function<bool()> enabled = {});
    QAction* AddPaste(QMenu* menu, const char* name, const QString& caption, const QString& html);
    void CreateInsertMenu();
    void CreateFormMenu();
    void Paste(const QString& html);
    void MenuPopup(QMenu* menu);

    TFormChild& Page;
    QMenu* MenuInsert = nullptr;
    QMenu* MenuForm = nullptr;
    QHash<QAction*, std::function<bool()>> Rules;
};

}  // namespace plovane
