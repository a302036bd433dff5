// tests/dialogs/PageFixture.h — one page window on a small page, with the dialogs registered as the
// program registers them, a scripted prompter, and the selections a user's mouse makes.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "dialogs/PropertyDialogs.h"
#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/PageHost.h"
#include "page/UnitChild.h"
#include "support/ScriptedPrompter.h"
#include "support/SelectionScripts.h"
#include "support/TestPlaces.h"

namespace plovane::test {

struct QuietHost : PageHost {
    TFormChild* Active = nullptr;
    TFormChild* ActivePage() const override { return Active; }
    void PageActivated(TFormChild* page) override { Active = page; }
    void PageClosing(TFormChild* page) override {
        if (Active == page) Active = nullptr;
    }
    void ResetToolbars() override {}
    void UpdateToolbars() override {}
    void SetStatusText(const QString&) override {}
    void RunSave() override {}
};

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPropertyDialogs();
        Page = std::make_unique<TFormChild>(Host);
        Page->resize(640, 480);
        Page->show();
        WaitUntilReady(Page->Design());
        Page->Activate();
    }

    // The body's content on a page without a file.
    void Load(const QString& body, const QString& bodyAttributes = QString()) {
        DesignSetHTML(Page->Design(), "<html><body " + bodyAttributes + ">" + body + "</body></html>", false);
        WaitUntilReady(Page->Design());
    }
    // A page file written into the temporary folder and loaded from there.
    void LoadFile(const QString& relative, const QString& body) {
        Page->LoadPage(Places.Folder().Write(relative, ("<html><body>" + body + "</body></html>").toUtf8()));
        WaitUntilReady(Page->Design());
    }
    DomRef Document() { return Page->ReadyDocument(); }
    DomRef Body() { return Document().Ref("body"); }
    QVariant Js(const QString& script) { return Page->Design()->Bridge().Evaluate(script); }
    QString BodyHtml() { return Js("document.body.innerHTML").toString(); }

    void SelectText(const QString& id, int from = 0, int to = -1) { Js(SelectTextScript(id, from, to)); }
    void SelectControl(const QString& id) {
        Js(QString("(function () { const el = document.getElementById('%1');"
                   " el.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
                   " el.dispatchEvent(new MouseEvent('mouseup', {bubbles: true})); return ''; })()")
               .arg(id));
    }

    void Run(const char* name) {
        QAction* action = Page->findChild<QAction*>(name);
        ASSERT_TRUE(action) << name;
        action->trigger();
    }

    // Runs `step` on the modal dialog of type T once it shows; `open` is what opens it. A dialog that
    // does not show within a few seconds fails the test, and any other modal window is closed.
    template <typename T>
    static void WithDialog(const std::function<void(T&)>& step, const std::function<void()>& open) {
        bool reached = false;
        int looks = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<T*>(modal)) {
                poll.stop();
                reached = true;
                step(*dialog);
            } else if (++looks > 500) {
                poll.stop();
                if (modal) modal->close();
            }
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(reached);
    }

    ScopedFilePlaces Places;
    ScopedPrompter Prompter;
    QuietHost Host;
    std::unique_ptr<TFormChild> Page;
};

}  // namespace plovane::test
