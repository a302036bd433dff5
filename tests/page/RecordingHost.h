// tests/page/RecordingHost.h — a frame stand-in for page tests that records what the page asks of it.
#pragma once
#include <QStringList>
#include <functional>

#include "page/PageHost.h"

namespace plovane::test {

struct RecordingHost : PageHost {
    TFormChild* Active = nullptr;
    QStringList Calls;
    std::function<void()> Save;
    TFormChild* ActivePage() const override { return Active; }
    void PageActivated(TFormChild* page) override { Active = page; }
    void PageClosing(TFormChild* page) override {
        if (Active == page) Active = nullptr;
        Calls << "closing";
    }
    void ResetToolbars() override { Calls << "reset"; }
    void UpdateToolbars() override { Calls << "update"; }
    void SetStatusText(const QString& text) override { Calls << "status " + text; }
    void RunSave() override {
        if (Save) Save();
    }
    void PageMenusChanged(TFormChild*) override { Calls << "menus"; }
};

}  // namespace plovane::test
