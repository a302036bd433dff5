// components/SynHighlighters.h — the nine highlighting schemes of the text editors, their built-in
// settings and their per-user store.
//
// A scheme is a list of syntax elements (comment, string, key word, ...), each with a foreground
// and a background colour (an invalid QColor is "none": the editor's own colour) and a font style.
// The schemes are process-wide objects: every editor showing a scheme (TSynEdit::SetScheme) redraws
// when it changes, so the source editor window and the page's source views share one HTML scheme.
//
// Store: key "\Software\Quenlock\SynEdit\<class name>" holds the user's settings, the same key
// followed by "\Default" the built-in ones; one subkey per element with the integers
// "Background", "Foreground" (0x00bbggrr, none as 0x1FFFFFFF) and "Style" (1 bold, 2 italic,
// 4 underline, 8 strike-out).
#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class QsciLexer;

namespace plovane {

class RegistryStore;

enum class SchemeKind { Html, JavaScript, Css, Java, Php, Perl, VBScript, Cpp, PlainText };

enum FontStyleBits { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// The stored form of "no colour".
constexpr int NoColorValue = 0x1FFFFFFF;
int ColorToValue(const QColor& colour);
// Values that are not plain 0x00bbggrr colours read as none.
QColor ValueToColor(int value);

struct SyntaxElement {
    QString name;         // "CommentAttri": the name of its store subkey
    QVector<int> styles;  // the lexer styles it colours
    QColor foreground;
    QColor background;
    int style = 0;  // FontStyleBits

    bool SameSettings(const SyntaxElement& other) const {
        return foreground == other.foreground && background == other.background && style == other.style;
    }
};

class THighlightScheme : public QObject {
    Q_OBJECT
public:
    explicit THighlightScheme(SchemeKind kind, QObject* parent = nullptr);

    SchemeKind Kind() const { return kind; }
    QString ClassName() const;  // "TSynHTMLSyn"
    QString Filter() const;     // "HTML Document (*.htm,*.html)|*.htm;*.html"
    // The plain-text scheme colours nothing.
    bool Enabled() const { return kind != SchemeKind::PlainText; }

    const QVector<SyntaxElement>& Elements() const { return elements; }
    void SetElement(int index, const SyntaxElement& element);
    void SetElements(const QVector<SyntaxElement>& settings);  // names and styles are kept
    QVector<SyntaxElement> BuiltIn() const;
    void ResetToBuiltIn() { SetElements(BuiltIn()); }

    // A new lexer for this scheme's language, owned by parent; none for plain text.
    QsciLexer* MakeLexer(QObject* parent) const;
    // Colours and font styles of the elements onto the lexer, with the editor's font.
    void ApplyTo(QsciLexer& lexer, const QFont& font) const;

    // The run's bookkeeping of the store steps: the built-in settings go to "\Default" once.
    bool DefaultsStored = false;

signals:
    void Changed();

private:
    SchemeKind kind;
    QVector<SyntaxElement> elements;
};

// The process-wide scheme object of a kind.
THighlightScheme& HighlightScheme(SchemeKind kind);
// Every kind, in the order HTML, JavaScript, CSS, Java, PHP, Perl, VBScript, C++, plain text.
const QList<SchemeKind>& AllSchemeKinds();

QString SchemeKey(const THighlightScheme& scheme);
// Writing stops at the first element that cannot be written. Reading changes nothing when the key
// is missing, stops at the first element whose subkey is missing and keeps what a value it cannot
// find or read held before.
void SaveScheme(const THighlightScheme& scheme, RegistryStore& store);
void LoadScheme(THighlightScheme& scheme, RegistryStore& store);
void SaveSchemeDefaults(const THighlightScheme& scheme, RegistryStore& store);
void LoadSchemeDefaults(THighlightScheme& scheme, RegistryStore& store);
// The store steps of a scheme becoming current: the first time in a run its built-in settings
// are stored as its defaults; every time the user's settings are read.
void MakeSchemeCurrent(THighlightScheme& scheme, RegistryStore& store);
void MakeSchemeCurrent(THighlightScheme& scheme);  // the user's store

// Splits the filter at "|" and ";", skips control characters and blanks at the start of each
// item; true when one item is "*" + extension (".htm"), letter case ignored.
bool FilterHasExtension(const QString& filter, const QString& extension);
// The first scheme of HTML, JavaScript, CSS, Java, PHP, Perl, VBScript, C++ whose filter lists the
// file's extension; plain text otherwise.
SchemeKind SchemeKindForFile(const QString& fileName);
// Each scheme's filter and "|" in the order HTML, JavaScript, Java, CSS, PHP, Perl, VBScript, C++,
// plain text, then "All Files (*.*)|*.*|".
QString BuildOpenFilter();

}  // namespace plovane
