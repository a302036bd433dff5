// page/UnitChild.h — TFormChild, the window of one open page: three views of its PageDocument on
// three tabs chosen from a tab row at the bottom (the design view, the preview and the source text),
// a status bar, the menus of the view shown, and the window's lifecycle (new-page template, the
// changed-on-disk question, the close question and the refresh timer).
#pragma once
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include "engine/DomRef.h"
#include "platform/WindowOperations.h"

namespace plovane {

class DesignCommands;
class ElementInsertion;
class ImageCommands;
class PageDocument;
class PageHost;
class PreviewView;
class SourceView;
class TDHTMLEdit;

// The 15 lines a new page starts with, each closed by CR LF.
QString NewPageTemplate();

class TFormChild : public QWidget {
    Q_OBJECT
public:
    enum Tab { TabEdit = 0, TabPreview = 1, TabSource = 2 };

    explicit TFormChild(PageHost& host, QWidget* parent = nullptr);
    ~TFormChild() override;

    QString CurrentPath() const;
    QString Caption() const { return windowTitle(); }
    // Changed in the design view, or by source edits not yet taken over.
    bool Modified() const;

    // Load, save and revert go to the document; saving takes source edits over first.
    void LoadPage(const QString& path);
    void SavePage(const QString& path);
    void ReloadFromDisk();
    // Takes pending source edits into the design view. An error leaves them pending.
    void CommitSource();
    // Waits until the engine is ready and gives its document.
    DomRef ReadyDocument();

    // The page became the active page (also when the application regains activation): refresh,
    // then the changed-on-disk question.
    void Activate();
    // Asks about unsaved changes. False keeps the window open.
    bool CloseQuery();
    // The frame asked the close question already (at exit): the next close does not ask again.
    void SkipCloseQuery() { QueryAnswered = true; }
    // Shows the given tab through the tab control's changing step; false when refused. The step
    // refuses while the engine is Busy (with a message) and when source edits cannot be taken over.
    bool ShowTab(Tab tab);
    Tab CurrentTab() const;

    PageDocument* Document() const { return PageDoc; }
    TDHTMLEdit* Design() const { return DHTMLEdit; }
    SourceView* Source() const { return SourceTab; }
    PreviewView* Preview() const { return PreviewTab; }
    QStatusBar* PageStatusBar() const { return StatusBar; }
    QString StatusPanelText(int index) const;
    qint64 FileAge() const;
    // Filled by the design commands: the design view's context menu.
    QMenu* DesignPopupMenu() const { return PopupMenuDesign; }
    DesignCommands* Commands() const { return PageCommands; }
    ElementInsertion* Insertion() const { return PageInsertion; }
    ImageCommands* Images() const { return PageImages; }
    // The design view's menus in menu-bar order: Edit, Insert, Format, Table, Image, Element, Form, Tools.
    QList<QMenu*> DesignMenus() const;
    // The menus the frame shows for this page while it is active: the design menus on the Editor tab,
    // the source menus on the Source tab, none on the Preview tab.
    QList<QMenu*> PageMenus() const;
    // The element below the mouse at the last mouse move in the design view, or none.
    DomRef MouseElement() const { return ElementUnderMouse; }

signals:
    void CaptionChanged(const QString& caption);
    // The double-click hook: the element properties command attaches here.
    void DesignDoubleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void DisplayChanged();
    void RefreshTimerFire();
    void DesignMouseMove();
    void DesignContextMenu(int x, int y);
    void DocumentComplete();
    void TabSetChange(int index);
    bool TabChanging();
    void TabChange();
    void ShowSourceStatus();
    void SetCaption(const QString& caption);

    PageHost& Host;
    TPageControl* PageControl;
    QTabBar* TabSet;
    QWidget* TabSheetEdit;
    QWidget* TabSheetPreview;
    QWidget* TabSheetSource;
    TDHTMLEdit* DHTMLEdit;
    PageDocument* PageDoc;
    SourceView* SourceTab;
    PreviewView* PreviewTab;
    QAction* PreviewToggle;
    QStatusBar* StatusBar;
    QList<QLabel*> Panels;
    QPushButton* ButtonDummy;
    QMenu* PopupMenuDesign;
    DesignCommands* PageCommands = nullptr;
    ElementInsertion* PageInsertion = nullptr;
    ImageCommands* PageImages = nullptr;
    QTimer RefreshTimer;
    DomRef ElementUnderMouse;
    Tab ShownTab = TabEdit;
    bool FirstShown = false;
    bool Closing = false;
    bool QueryAnswered = false;
};

}  // namespace plovane
