// tests/dialogs/DesignPage.h — one design view for the tests of a suite (starting a view on the
// engine is the slow part), with pages set from text and elements found by id.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "engine/DHTMLEdit.h"
#include "engine/QelDHTMLLib.h"

namespace plovane::test {

class DesignPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Edit = std::make_unique<TDHTMLEdit>();
        Edit->resize(800, 600);
        Edit->show();
        WaitUntilReady(Edit.get());
    }
    static void TearDownTestSuite() { Edit.reset(); }

    // The whole text of the page.
    static DomRef Set(const QString& html) {
        DesignSetHTML(Edit.get(), html, false);
        WaitUntilReady(Edit.get());
        return Edit->DOM();
    }
    static DomRef SetBody(const QString& body, const QString& head = QString()) {
        return Set("<html><head>" + head + "</head><body>" + body + "</body></html>");
    }
    static DomRef Document() { return Edit->DOM(); }
    static DomRef ById(const QString& id) { return Document().Call("getElementById", {id}).ToRef(); }
    static QString Outer(const QString& id) { return ById(id).Text("outerHTML"); }
    static QString Head() {
        return Document()
            .Call("getElementsByTagName", {"head"})
            .ToRef()
            .Call("item", {0})
            .ToRef()
            .Text("innerHTML");
    }

    inline static std::unique_ptr<TDHTMLEdit> Edit;
};

}  // namespace plovane::test
