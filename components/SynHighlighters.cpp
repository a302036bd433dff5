/*
 * Builds the nine highlighting schemes and connects them to the editor's lexers, to the store and
 * to file names. For each kind, a table gives the element names and the lexer style numbers each
 * element colours. BuiltIn starts from a temporary lexer's default colours and fonts and then sets
 * its own colours. ApplyTo writes the elements onto an editor's lexer. The stored settings are
 * read and written under SchemeKey through RegistryStore, and MakeSchemeCurrent first stores the
 * built-in settings as defaults and then loads the user's settings. Each scheme's filter string
 * also decides which kind a file name gets.
 */
#include "components/SynHighlighters.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerperl.h>

#include <QFont>
#include <QRegularExpression>
#include <map>
#include <memory>

#include "platform/RegistryStore.h"

namespace plovane {

namespace {

// PHP files on their own: the HTML lexer started in PHP mode.
class PhpLexer : public QsciLexerHTML {
public:
    using QsciLexerHTML::QsciLexerHTML;
    // The style numbers stay those of QsciLexerHTML, so the PHP element table below uses the HTML
    // lexer's PHP styles.
    const char* language() const override { return "PHP"; }
    const char* lexer() const override { return "phpscript"; }
};

// VBScript: the widget's Visual Basic tokenizer in its script mode.
class VBScriptLexer : public QsciLexer {
public:
    // These numbers match the styles the Visual Basic tokenizer gives its tokens. The description,
    // defaultColor and the vbScript element table all key on them.
    enum {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        StringEol = 9
    };
    using QsciLexer::QsciLexer;
    const char* language() const override { return "VBScript"; }
    const char* lexer() const override { return "vbscript"; }
    // VBScript words match without regard to case.
    bool caseSensitive() const override { return false; }
    // ApplyTo skips any style whose description is empty, so only styles 0 to 9 of this lexer get
    // a font, colour and paper there.
    QString description(int style) const override {
        switch (style) {
            case Default:
                return QStringLiteral("Default");
            case Comment:
                return QStringLiteral("Comment");
            case Number:
                return QStringLiteral("Number");
            case Keyword:
                return QStringLiteral("Keyword");
            case String:
                return QStringLiteral("String");
            case Preprocessor:
                return QStringLiteral("Preprocessor");
            case Operator:
                return QStringLiteral("Operator");
            case Identifier:
                return QStringLiteral("Identifier");
            case Date:
                return QStringLiteral("Date");
            case StringEol:
                return QStringLiteral("Unclosed string");
            default:
                return QString();
        }
    }
    // BuiltIn takes an element's foreground from its first style here: NumberAttri {Number, Date}
    // gets (0, 128, 128), and CommentAttri's green is set again by BuiltIn anyway.
    QColor defaultColor(int style) const override {
        switch (style) {
            case Comment:
                return QColor(0, 128, 0);
            case Number:
            case Date:
                return QColor(0, 128, 128);
            case Keyword:
                return QColor(0, 0, 128);
            case String:
            case StringEol:
                return QColor(128, 0, 128);
            case Preprocessor:
                return QColor(128, 128, 0);
            default:
                return QColor(0, 0, 0);
        }
    }
    // Only Keyword comes out bold, so StyleBitsOf gives StyleBold to KeyAttri alone among the
    // VBScript elements.
    QFont defaultFont(int style) const override {
        QFont font = QsciLexer::defaultFont(style);
        font.setBold(style == Keyword);
        return font;
    }
    // QsciLexer numbers its keyword sets from 1. Returning null for every other set leaves those
    // sets empty.
    const char* keywords(int set) const override {
        if (set != 1) return nullptr;
        // The tokenizer lowers each word before it looks it up.
        return "and byref byval call case class const dim do each else elseif empty end eqv erase error "
               "exit explicit false for function get goto if imp in is let loop me mod new next not "
               "nothing null on option or preserve private property public redim rem resume select set "
               "step sub then to true until wend while with xor";
    }
};

// The name is both the element's name and its store subkey; styles are style numbers of the lexer
// MakeLexer builds for the same kind.
struct ElementDef {
    const char* name;
    QVector<int> styles;
};

// The tables are built once on first use. A table's order is the order of Elements, and
// SetElements pairs settings by that index.
const QVector<ElementDef>& ElementDefs(SchemeKind kind) {
    using H = QsciLexerHTML;
    using C = QsciLexerCPP;
    using S = QsciLexerCSS;
    using P = QsciLexerPerl;
    using V = VBScriptLexer;
    static const QVector<ElementDef> html{
        {"AndAttri", {H::Entity}},
        {"ASPAttri", {H::Script, H::ASPAtStart, H::ASPStart, H::PHPStart}},
        {"CDATAAttri", {H::CDATA}},
        {"CommentAttri", {H::HTMLComment, H::ASPXCComment, H::SGMLComment, H::SGMLParameterComment}},
        {"IdentifierAttri", {H::Attribute}},
        {"KeyAttri", {H::Tag, H::XMLTagEnd, H::XMLStart, H::XMLEnd}},
        {"SGMLAttri",
         {H::SGMLDefault, H::SGMLCommand, H::SGMLParameter, H::SGMLDoubleQuotedString,
          H::SGMLSingleQuotedString, H::SGMLSpecial, H::SGMLEntity}},
        {"SpaceAttri", {H::Default}},
        {"SymbolAttri", {H::OtherInTag}},
        {"UndefKeyAttri", {H::UnknownTag}},
        {"UndefIdentifierAttri", {H::UnknownAttribute}},
        {"ValueAttri", {H::HTMLNumber, H::HTMLDoubleQuotedString, H::HTMLSingleQuotedString, H::HTMLValue}},
    };
    // Java uses these seven elements as they are. JavaScript and C++ each append one element, so
    // the seven shared ones keep indexes 0 to 6.
    static const QVector<ElementDef> cFamily{
        {"CommentAttri",
         {C::Comment, C::CommentLine, C::CommentDoc, C::CommentLineDoc, C::CommentDocKeyword,
          C::CommentDocKeywordError}},
        {"IdentifierAttri", {C::Identifier, C::GlobalClass}},
        {"KeyAttri", {C::Keyword, C::KeywordSet2}},
        {"NumberAttri", {C::Number}},
        {"SpaceAttri", {C::Default}},
        {"StringAttri",
         {C::DoubleQuotedString, C::SingleQuotedString, C::UnclosedString, C::VerbatimString, C::RawString}},
        {"SymbolAttri", {C::Operator}},
    };
    static const QVector<ElementDef> javaScript = cFamily + QVector<ElementDef>{{"RegexAttri", {C::Regex}}};
    static const QVector<ElementDef> cpp = cFamily + QVector<ElementDef>{{"DirecAttri", {C::PreProcessor}}};
    static const QVector<ElementDef> css{
        {"AtRuleAttri", {S::AtRule, S::MediaRule}},
        {"CommentAttri", {S::Comment}},
        {"ImportantAttri", {S::Important}},
        {"PropertyAttri", {S::CSS1Property, S::CSS2Property, S::CSS3Property, S::ExtendedCSSProperty}},
        {"SelectorAttri",
         {S::Tag, S::ClassSelector, S::PseudoClass, S::IDSelector, S::Attribute, S::PseudoElement,
          S::ExtendedPseudoClass, S::ExtendedPseudoElement}},
        {"SpaceAttri", {S::Default}},
        {"StringAttri", {S::DoubleQuotedString, S::SingleQuotedString}},
        {"SymbolAttri", {S::Operator}},
        {"UndefPropertyAttri", {S::UnknownProperty, S::UnknownPseudoClass}},
        {"ValueAttri", {S::Value, S::Variable}},
    };
    // Uses QsciLexerHTML's PHP style numbers, because PhpLexer is an HTML lexer.
    static const QVector<ElementDef> php{
        {"CommentAttri", {H::PHPComment, H::PHPCommentLine}},
        {"IdentifierAttri", {H::PHPDefault}},
        {"KeyAttri", {H::PHPKeyword}},
        {"NumberAttri", {H::PHPNumber}},
        {"StringAttri", {H::PHPDoubleQuotedString, H::PHPSingleQuotedString}},
        {"SymbolAttri", {H::PHPOperator}},
        {"VariableAttri", {H::PHPVariable, H::PHPDoubleQuotedVariable}},
    };
    static const QVector<ElementDef> perl{
        {"CommentAttri", {P::Comment, P::POD, P::PODVerbatim}},
        {"IdentifierAttri", {P::Identifier}},
        {"KeyAttri", {P::Keyword}},
        {"NumberAttri", {P::Number}},
        {"SpaceAttri", {P::Default}},
        {"StringAttri",
         {P::DoubleQuotedString, P::SingleQuotedString, P::Backticks, P::SingleQuotedHereDocument,
          P::DoubleQuotedHereDocument, P::BacktickHereDocument, P::QuotedStringQ, P::QuotedStringQQ,
          P::QuotedStringQX, P::QuotedStringQW}},
        {"SymbolAttri", {P::Operator}},
        {"VariableAttri", {P::Scalar, P::Array, P::Hash, P::SymbolTable}},
        {"RegexAttri", {P::Regex, P::Substitution, P::QuotedStringQR}},
    };
    static const QVector<ElementDef> vbScript{
        {"CommentAttri", {V::Comment}},
        {"DirecAttri", {V::Preprocessor}},
        {"IdentifierAttri", {V::Identifier}},
        {"KeyAttri", {V::Keyword}},
        {"NumberAttri", {V::Number, V::Date}},
        {"SpaceAttri", {V::Default}},
        {"StringAttri", {V::String, V::StringEol}},
        {"SymbolAttri", {V::Operator}},
    };
    // Names with no styles: BuiltIn and the store still handle these seven elements, but ApplyTo
    // sets no style for them.
    static const QVector<ElementDef> plain{
        {"CommentAttri", {}}, {"IdentifierAttri", {}}, {"KeyAttri", {}},    {"NumberAttri", {}},
        {"SpaceAttri", {}},   {"StringAttri", {}},     {"SymbolAttri", {}},
    };
    // Plain text, and any value not listed, falls through to the plain table.
    switch (kind) {
        case SchemeKind::Html:
            return html;
        case SchemeKind::JavaScript:
            return javaScript;
        case SchemeKind::Java:
            return cFamily;
        case SchemeKind::Cpp:
            return cpp;
        case SchemeKind::Css:
            return css;
        case SchemeKind::Php:
            return php;
        case SchemeKind::Perl:
            return perl;
        case SchemeKind::VBScript:
            return vbScript;
        case SchemeKind::PlainText:
            break;
    }
    return plain;
}

const QColor Black(0, 0, 0);
const QColor Green(0, 128, 0);
const QColor Purple(128, 0, 128);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// Maps a font onto FontStyleBits, for example bold and italic give 1 | 2 = 3.
int StyleBitsOf(const QFont& font) {
    return (font.bold() ? StyleBold : 0) | (font.italic() ? StyleItalic : 0) |
           (font.underline() ? StyleUnderline : 0) | (font.strikeOut() ? StyleStrikeOut : 0);
}

// SchemeKey appends the class name to this prefix, for example prefix + "TSynHTMLSyn". LoadScheme
// and SaveScheme use that key, and the Defaults variants add "\Default".
const QString SynEditKey = QStringLiteral("\\Software\\Quenlock\\SynEdit\\");

// OpenKey with true may create the subkey. The first element that cannot be opened ends the loop,
// so the elements after it stay unwritten. Each subkey is closed before the next one is opened.
void WriteElements(const THighlightScheme& scheme, RegistryStore& store, const QString& key) {
    for (const SyntaxElement& element : scheme.Elements()) {
        if (!store.OpenKey(key + QLatin1Char('\\') + element.name, true)) break;
        store.WriteInteger(QStringLiteral("Background"), ColorToValue(element.background));
        store.WriteInteger(QStringLiteral("Foreground"), ColorToValue(element.foreground));
        store.WriteInteger(QStringLiteral("Style"), element.style);
        store.CloseKey();
    }
}

// Works on a copy and hands it to SetElements once, so Changed fires at most once and only if a
// setting differs.
void ReadElements(THighlightScheme& scheme, RegistryStore& store, const QString& key) {
    if (!store.KeyExists(key)) return;
    QVector<SyntaxElement> elements = scheme.Elements();
    for (SyntaxElement& element : elements) {
        if (!store.OpenKey(key + QLatin1Char('\\') + element.name, false)) break;
        // A value that is missing or unreadable falls back to the element's current setting, so it
        // stays as it was.
        const auto read = [&store](const char* name, int current) {
            return store.ReadInteger(QLatin1String(name), current);
        };
        element.background = ValueToColor(read("Background", ColorToValue(element.background)));
        element.foreground = ValueToColor(read("Foreground", ColorToValue(element.foreground)));
        // Only the four font bits survive, for example a stored 0x13 becomes 0x3.
        element.style =
            read("Style", element.style) & (StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut);
        store.CloseKey();
    }
    scheme.SetElements(elements);
}

}  // namespace

// Packs red into the low byte. QColor(0, 128, 0) gives 128 << 8 = 0x8000. An invalid colour gives
// NoColorValue.
int ColorToValue(const QColor& colour) {
    if (!colour.isValid()) return NoColorValue;
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// 0x8000 gives back (0, 128, 0). NoColorValue and negative values lie outside 0..0xFFFFFF and so
// read as an invalid colour.
QColor ValueToColor(int value) {
    if (value < 0 || value > 0xFFFFFF) return QColor();
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// A new scheme holds the built-in settings; nothing comes from the store until a Load call.
THighlightScheme::THighlightScheme(SchemeKind kind, QObject* parent) : QObject(parent), kind(kind) {
    elements = BuiltIn();
}

// This name is the last part of the scheme's store key; plain text, and any kind not listed, use
// "TSynGeneralSyn".
QString THighlightScheme::ClassName() const {
    switch (kind) {
        case SchemeKind::Html:
            return QStringLiteral("TSynHTMLSyn");
        case SchemeKind::JavaScript:
            return QStringLiteral("TSynJScriptSyn");
        case SchemeKind::Css:
            return QStringLiteral("TSynCssSyn");
        case SchemeKind::Java:
            return QStringLiteral("TSynJavaSyn");
        case SchemeKind::Php:
            return QStringLiteral("TSynPHPSyn");
        case SchemeKind::Perl:
            return QStringLiteral("TSynPerlSyn");
        case SchemeKind::VBScript:
            return QStringLiteral("TSynVBScriptSyn");
        case SchemeKind::Cpp:
            return QStringLiteral("TSynCppSyn");
        case SchemeKind::PlainText:
            break;
    }
    return QStringLiteral("TSynGeneralSyn");
}

// Each filter is a description, "|" and ";"-separated patterns. FilterHasExtension reads the
// patterns and BuildOpenFilter joins the filters.
QString THighlightScheme::Filter() const {
    switch (kind) {
        case SchemeKind::Html:
            return QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html");
        case SchemeKind::JavaScript:
            return QStringLiteral("Javascript files (*.js)|*.js");
        case SchemeKind::Css:
            return QStringLiteral("Cascading Stylesheets (*.css)|*.css");
        case SchemeKind::Java:
            return QStringLiteral("Java files (*.java)|*.java");
        case SchemeKind::Php:
            return QStringLiteral("PHP files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc");
        case SchemeKind::Perl:
            return QStringLiteral("Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi");
        case SchemeKind::VBScript:
            return QStringLiteral("VBScript files (*.vbs)|*.vbs");
        case SchemeKind::Cpp:
            return QStringLiteral("C++ files (*.cpp,*.h,*.hpp)|*.cpp;*.h;*.hpp");
        case SchemeKind::PlainText:
            break;
    }
    return QStringLiteral("Text Files (*.txt)|*.txt");
}

// The new lexer belongs to parent, or to the caller when parent is null, as in BuiltIn. Plain text
// gets none.
QsciLexer* THighlightScheme::MakeLexer(QObject* parent) const {
    switch (kind) {
        case SchemeKind::Html: {
            auto* lexer = new QsciLexerHTML(parent);
            // Makes HTML tags and attributes match without regard to case.
            lexer->setCaseSensitiveTags(false);
            return lexer;
        }
        case SchemeKind::JavaScript:
            return new QsciLexerJavaScript(parent);
        case SchemeKind::Css:
            return new QsciLexerCSS(parent);
        case SchemeKind::Java:
            return new QsciLexerJava(parent);
        case SchemeKind::Php: {
            auto* lexer = new PhpLexer(parent);
            lexer->setCaseSensitiveTags(false);
            return lexer;
        }
        case SchemeKind::Perl:
            return new QsciLexerPerl(parent);
        case SchemeKind::VBScript:
            return new VBScriptLexer(parent);
        case SchemeKind::Cpp:
            return new QsciLexerCPP(parent);
        case SchemeKind::PlainText:
            break;
    }
    return nullptr;
}

// For example, HTML KeyAttri gets its font bits from the default font of H::Tag and its colour
// from H::Tag, and then Purple replaces that colour. Backgrounds stay invalid, which means none.
QVector<SyntaxElement> THighlightScheme::BuiltIn() const {
    // The widget's own colours and styles on white, then the scheme's own settings over them.
    const std::unique_ptr<QsciLexer> lexer(MakeLexer(nullptr));
    QVector<SyntaxElement> result;
    for (const ElementDef& def : ElementDefs(kind)) {
        SyntaxElement element{QLatin1String(def.name), def.styles, QColor(), QColor(), 0};
        // Only an element's first style decides its built-in colour and bits. Plain text has no
        // lexer, so its elements keep invalid colours and style 0 apart from the overrides below.
        if (lexer && !def.styles.isEmpty()) {
            const int first = def.styles.first();
            element.foreground = lexer->defaultColor(first);
            element.style = StyleBitsOf(lexer->defaultFont(first));
        }
        // CommentAttri is green in every kind, and StringAttri is blue outside HTML, even in plain
        // text.
        if (element.name == QLatin1String("CommentAttri")) element.foreground = Green;
        if (kind == SchemeKind::Html) {
            if (element.name == QLatin1String("AndAttri")) element.foreground = Black;
            if (element.name == QLatin1String("IdentifierAttri")) {
                element.foreground = Red;
                // HTML attributes are red with no font bits, whatever the lexer's font says.
                element.style = 0;
            }
            if (element.name == QLatin1String("KeyAttri")) element.foreground = Purple;
            if (element.name == QLatin1String("ValueAttri")) element.foreground = Blue;
        } else if (element.name == QLatin1String("StringAttri")) {
            element.foreground = Blue;
        }
        result.push_back(element);
    }
    return result;
}

// An index out of range or unchanged settings does nothing and emits no Changed. The element's
// name and styles are never replaced.
void THighlightScheme::SetElement(int index, const SyntaxElement& element) {
    if (index < 0 || index >= elements.size() || elements[index].SameSettings(element)) return;
    elements[index].foreground = element.foreground;
    elements[index].background = element.background;
    elements[index].style = element.style;
    emit Changed();
}

// Pairs settings with elements by index up to the shorter list. Extra entries on either side are
// ignored.
void THighlightScheme::SetElements(const QVector<SyntaxElement>& settings) {
    bool changed = false;
    for (int i = 0; i < elements.size() && i < settings.size(); ++i) {
        if (elements[i].SameSettings(settings[i])) continue;
        elements[i].foreground = settings[i].foreground;
        elements[i].background = settings[i].background;
        elements[i].style = settings[i].style;
        changed = true;
    }
    if (changed) emit Changed();
}

// The editor's font and white paper are first set as the lexer's defaults. Black is the default
// text colour.
void THighlightScheme::ApplyTo(QsciLexer& lexer, const QFont& font) const {
    lexer.setDefaultFont(font);
    lexer.setDefaultPaper(Qt::white);
    lexer.setDefaultColor(Black);
    lexer.setEolFill(false);
    // Styles no element covers keep the widget's colours and weights in the editor's font.
    for (int style = 0; style < 128; ++style) {
        if (lexer.description(style).isEmpty()) continue;
        QFont styled = font;
        const QFont own = lexer.defaultFont(style);
        styled.setBold(own.bold());
        styled.setItalic(own.italic());
        lexer.setFont(styled, style);
        lexer.setColor(lexer.defaultColor(style), style);
        lexer.setPaper(Qt::white, style);
    }
    for (const SyntaxElement& element : elements) {
        QFont styled = font;
        styled.setBold(element.style & StyleBold);
        styled.setItalic(element.style & StyleItalic);
        styled.setUnderline(element.style & StyleUnderline);
        styled.setStrikeOut(element.style & StyleStrikeOut);
        for (const int style : element.styles) {
            lexer.setFont(styled, style);
            // An element with no colour shows black text on white paper.
            lexer.setColor(element.foreground.isValid() ? element.foreground : Black, style);
            lexer.setPaper(element.background.isValid() ? element.background : QColor(Qt::white), style);
        }
    }
}

// Creates each kind's scheme once, on first request, and keeps it for the rest of the process.
// Each returned reference stays valid, and every caller of a kind gets the same object.
THighlightScheme& HighlightScheme(SchemeKind kind) {
    static std::map<SchemeKind, std::unique_ptr<THighlightScheme>> schemes;
    auto& scheme = schemes[kind];
    if (!scheme) scheme = std::make_unique<THighlightScheme>(kind);
    return *scheme;
}

// SchemeKindForFile walks this order and stops at PlainText, so an earlier kind wins an extension
// that two filters list.
const QList<SchemeKind>& AllSchemeKinds() {
    static const QList<SchemeKind> kinds{SchemeKind::Html,     SchemeKind::JavaScript, SchemeKind::Css,
                                         SchemeKind::Java,     SchemeKind::Php,        SchemeKind::Perl,
                                         SchemeKind::VBScript, SchemeKind::Cpp,        SchemeKind::PlainText};
    return kinds;
}

QString SchemeKey(const THighlightScheme& scheme) { return SynEditKey + scheme.ClassName(); }

void SaveScheme(const THighlightScheme& scheme, RegistryStore& store) {
    WriteElements(scheme, store, SchemeKey(scheme));
}

void LoadScheme(THighlightScheme& scheme, RegistryStore& store) {
    ReadElements(scheme, store, SchemeKey(scheme));
}

void SaveSchemeDefaults(const THighlightScheme& scheme, RegistryStore& store) {
    WriteElements(scheme, store, SchemeKey(scheme) + QStringLiteral("\\Default"));
}

void LoadSchemeDefaults(THighlightScheme& scheme, RegistryStore& store) {
    ReadElements(scheme, store, SchemeKey(scheme) + QStringLiteral("\\Default"));
}

// The order matters. The current settings are set aside, the built-in ones are written to
// "\Default", and the current ones are put back before the user's settings load. Both SetElements
// calls may emit Changed, so editors showing the scheme redraw.
void MakeSchemeCurrent(THighlightScheme& scheme, RegistryStore& store) {
    if (!scheme.DefaultsStored) {
        // What "\Default" holds must be the built-in settings, whatever was loaded before.
        const QVector<SyntaxElement> current = scheme.Elements();
        scheme.ResetToBuiltIn();
        SaveSchemeDefaults(scheme, store);
        scheme.SetElements(current);
        scheme.DefaultsStored = true;
    }
    LoadScheme(scheme, store);
}

// Uses a default-constructed RegistryStore for the single call.
void MakeSchemeCurrent(THighlightScheme& scheme) {
    RegistryStore store;
    MakeSchemeCurrent(scheme, store);
}

// Tracing "HTML Document (*.htm,*.html)|*.htm;*.html" with ".HTM": the items are "HTML Document
// (*.htm,*.html)", "*.htm" and "*.html". Wanted is "*.HTM", which equals "*.htm" when case is
// ignored, so the result is true.
bool FilterHasExtension(const QString& filter, const QString& extension) {
    static const QRegularExpression separators(QStringLiteral("[|;]"));
    const QString wanted = QLatin1Char('*') + extension;
    for (const QString& item : filter.split(separators)) {
        qsizetype start = 0;
        // Skips characters 1 to 32 only; a leading NUL stays and blocks the match.
        while (start < item.size() && item.at(start).unicode() >= 1 && item.at(start).unicode() <= 32)
            ++start;
        if (QStringView(item).mid(start).compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

SchemeKind SchemeKindForFile(const QString& fileName) {
    // Only "/" ends the directory part. "a/page.tar.htm" gives ".htm", and a name without a dot
    // gives "*" as the wanted item, which no built-in filter lists.
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    for (const SchemeKind kind : AllSchemeKinds()) {
        // The plain-text filter is never checked; ".txt" ends as plain text through the final
        // return.
        if (kind == SchemeKind::PlainText) break;
        if (FilterHasExtension(HighlightScheme(kind).Filter(), extension)) return kind;
    }
    return SchemeKind::PlainText;
}

// Java comes before CSS here, unlike AllSchemeKinds, and every filter, the last included, ends
// with "|".
QString BuildOpenFilter() {
    QString filter;
    for (const SchemeKind kind :
         {SchemeKind::Html, SchemeKind::JavaScript, SchemeKind::Java, SchemeKind::Css, SchemeKind::Php,
          SchemeKind::Perl, SchemeKind::VBScript, SchemeKind::Cpp, SchemeKind::PlainText})
        filter += HighlightScheme(kind).Filter() + QLatin1Char('|');
    return filter + QStringLiteral("All Files (*.*)|*.*|");
}

}  // namespace plovane
