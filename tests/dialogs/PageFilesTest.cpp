/*
 * Tests the address helpers from page/PageFiles.h with case tables. Each case holds a page path, a
 * file path and the address that links them. RelativeAddress must give the address from the page
 * and file, and AddressToPath must give the file back from the page and address.
 */
#include <gtest/gtest.h>

#include "page/PageFiles.h"
#include "support/QtPrinters.h"

namespace plovane {
namespace {

struct AddressCase {
    const char* page;
    const char* file;
    const char* address;
};

// From the cases: a file under the page's folder gives a bare or folder-prefixed name, and a
// parent folder gives "../". "./" and ".." collapse, and a file under /media stays absolute. With
// no page the address is absolute but still encoded. Blank, '#', '%' and '?' are percent-encoded,
// while '(', '+', quotes, '&' and angle brackets stay as written.
TEST(PageFilesTest, AddressesAreRelativeToThePageFolderAndEncoded) {
    const AddressCase cases[] = {
        {"/home/u/site/page.htm", "/home/u/site/a.png", "a.png"},
        {"/home/u/site/page.htm", "/home/u/site/pics/a.png", "pics/a.png"},
        {"/home/u/site/sub/page.htm", "/home/u/site/a.png", "../a.png"},
        {"/home/u/site/page.htm", "/home/u/site/./pics/../a.png", "a.png"},
        {"/home/u/site/page.htm", "/media/usb/a.png", "/media/usb/a.png"},
        {"", "/home/u/site/a b.png", "/home/u/site/a%20b.png"},
        {"/home/u/site (1)+x/page.htm", "/home/u/site (1)+x/p(2)+q.png", "p(2)+q.png"},
        {"/home/u/site/page.htm", "/home/u/site/a #1 50%?.png", "a%20%231%2050%25%3F.png"},
        {"/home/u/site/page.htm", "/home/u/site/a \"b\" & <c>.png", "a%20\"b\"%20&%20<c>.png"},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(RelativeAddress(c.page, c.file), c.address) << c.file;
}

// Decoding reverses %20 and %23. With no page a relative address stays relative, and an empty
// address gives an empty path.
TEST(PageFilesTest, AnAddressLeadsBackToItsFile) {
    const AddressCase cases[] = {
        {"/home/u/site/page.htm", "/home/u/site/pics/a b#1.png", "pics/a%20b%231.png"},
        {"/home/u/site/sub/page.htm", "/home/u/site/a.png", "../a.png"},
        {"/home/u/site/page.htm", "/media/usb/a.png", "/media/usb/a.png"},
        {"", "pics/a.png", "pics/a.png"},
        {"/home/u/site/page.htm", "", ""},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(AddressToPath(c.page, c.address), c.file) << c.address;
}

TEST(PageFilesTest, MarkupTextEscapesWhatWouldEndAnAttributeOrStartATag) {
    // Quotes, ampersands and angle brackets become entities.
    EXPECT_EQ(MarkupText("a \"b\" & <c>"), "a &quot;b&quot; &amp; &lt;c&gt;");
}

}  // namespace
}  // namespace plovane
