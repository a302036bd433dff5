#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/TestPlaces.h"
#include "web/QelURI.h"

namespace plovane {
namespace {

struct PartsCase {
    const char* url;
    const char* scheme;
    const char* host;
    const char* path;
    const char* fileName;
};

class UrlPartsTest : public ::testing::TestWithParam<PartsCase> {};

TEST_P(UrlPartsTest, PartsAreTakenAsWrittenWithoutDecoding) {
    const PartsCase& c = GetParam();
    const QString url = QString::fromUtf8(c.url);
    EXPECT_EQ(UrlScheme(url), QString::fromUtf8(c.scheme)) << c.url;
    EXPECT_EQ(UrlHostName(url), QString::fromUtf8(c.host)) << c.url;
    EXPECT_EQ(UrlPath(url), QString::fromUtf8(c.path)) << c.url;
    EXPECT_EQ(UrlFileName(url), QString::fromUtf8(c.fileName)) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlPartsTest,
    ::testing::Values(
        PartsCase{"http://www.host.com/dir/page.htm", "http", "www.host.com", "/dir/page.htm", "page.htm"},
        PartsCase{"HTTP://me:pw@Host:8080/a/b/?q=1#top", "HTTP", "Host", "/a/b/", ""},
        PartsCase{"ftp://ftp.host.org/pub/file.zip", "ftp", "ftp.host.org", "/pub/file.zip", "file.zip"},
        PartsCase{"http://host", "http", "host", "", ""},
        PartsCase{"http://[::1]:81/x.gif", "http", "[::1]", "/x.gif", "x.gif"},
        PartsCase{"http://h/a%2e%2e%2fb.htm", "http", "h", "/a%2e%2e%2fb.htm", "a%2e%2e%2fb.htm"},
        PartsCase{"file:///home/me/page.htm", "file", "", "/home/me/page.htm", "page.htm"},
        PartsCase{"/home/me/my#page.htm", "", "", "/home/me/my#page.htm", "my#page.htm"},
        PartsCase{"C:\\dir\\file.htm", "", "", "C:\\dir\\file.htm", "file.htm"},
        PartsCase{"http://host:port/x.htm", "", "", "", ""},  // not a URL: no parts at all
        PartsCase{"", "", "", "", ""}));

TEST(IsAvailableOfflineTest, OnlyHttpUrlsNeedAnExistingLocalFile) {
    const test::TempFolder folder;
    const QString existing = folder.Write("page.htm", "<p>");
    EXPECT_TRUE(IsAvailableOffline("file:///no/such/file.htm"));
    EXPECT_TRUE(IsAvailableOffline("/no/such/file.htm"));
    EXPECT_TRUE(IsAvailableOffline("ftp://host/no/such/file.htm"));
    EXPECT_FALSE(IsAvailableOffline("HTTP://host/no/such/file.htm"));
    EXPECT_FALSE(IsAvailableOffline("http://host" + folder.Root()));  // a folder is no file
    EXPECT_TRUE(IsAvailableOffline("Http://host" + existing));
}

TEST(IsLoopbackHostTest, NamesAndAddressesOfThisMachine) {
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.1.2.3", "[::1]", "::1"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    for (const char* host : {"", "www.host.com", "192.0.2.1", "localhost.evil.com"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST(ServerResponseTest, OnlyResponseLinesAreRecorded) {
    char status[] = "HTTP/1.0 404 File not found\r\n";
    char header[] = "Content-Type: text/html\r\n";
    char ftp[] = "550 No such file or directory.\r\n";
    RecordServerResponseLine(status, 1, sizeof status - 1, nullptr);
    EXPECT_EQ(RecordServerResponseLine(header, 1, sizeof header - 1, nullptr), sizeof header - 1);
    EXPECT_EQ(LastServerResponse(), "HTTP/1.0 404 File not found");
    RecordServerResponseLine(ftp, 1, sizeof ftp - 1, nullptr);
    EXPECT_EQ(LastServerResponse(), "550 No such file or directory.");
}

struct NormalizeCase {
    const char* typed;
    const char* url;
};

class NormalizeUrlTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeUrlTest, DefaultsAreFilledInAndThePathIsTidied) {
    const UrlFields fields = NormalizeUrl(SplitUrl(QString::fromUtf8(GetParam().typed)));
    EXPECT_EQ(ComposeUrl(fields), QString::fromUtf8(GetParam().url)) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NormalizeUrlTest,
    ::testing::Values(
        NormalizeCase{"www.host.com/dir/page.htm", "http://www.host.com/dir/page.htm"},
        NormalizeCase{"www.host.com:8080/dir/?a=1#b", "http://www.host.com:8080/dir/?a=1#b"},
        NormalizeCase{"host.com", "http://host.com/"}, NormalizeCase{"https://host", "https://host/"},
        NormalizeCase{"ftp://me:secret@host:21/pub/x.zip#top", "ftp://me:secret@host:21/pub/x.zip#top"},
        NormalizeCase{"http://host//a///b/../c/./d.htm", "http://host/a/c/./d.htm"},
        NormalizeCase{"http://host/a/../../../b/", "http://host/b/"},
        NormalizeCase{"?page=2", "http://LocalHost/?page=2"}, NormalizeCase{"#top", "http://LocalHost/#top"},
        NormalizeCase{"/dir/page.htm", "http://LocalHost/dir/page.htm"}));

TEST(ComposeUrlTest, MissingProtocolOrHostIsRefused) {
    UrlFields fields = SplitUrl("http://host/page.htm");
    fields.host.clear();
    try {
        ComposeUrl(fields);
        FAIL() << "composed without a host";
    } catch (const AbortCommand& e) {
        EXPECT_EQ(e.Text(), "Host field is empty");
    }
    fields.protocol.clear();
    try {
        ComposeUrl(fields);
        FAIL() << "composed without a protocol";
    } catch (const AbortCommand& e) {
        EXPECT_EQ(e.Text(), "Protocol field is empty");
    }
}

}  // namespace
}  // namespace plovane
