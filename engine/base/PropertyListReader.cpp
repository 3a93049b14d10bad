#include "engine/base/PropertyListReader.h"

#include "engine/base/PropertyList.h"
#include "engine/base/PropertyListElements.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace PropertyList {

namespace {

// What a byte may be, looked up once per byte. Names are kept to ASCII: a
// name holding any other byte is declined (pugixml takes those bytes as name
// characters, so stopping short would read the tag differently).
enum : unsigned char { kSpace = 1, kNameStart = 2, kNameChar = 4, kTextStop = 8, kMarkupStop = 16 };

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        unsigned char bits = 0;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':') bits |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') bits |= kNameChar;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') bits |= kSpace;
        if (c == '<' || c == '&' || c == '\r' || c == 0) bits |= kTextStop;
        if (c == '<' || c == 0) bits |= kMarkupStop;
        classes[static_cast<size_t>(c)] = bits;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

inline bool is(char c, unsigned char what) { return (kClasses[static_cast<unsigned char>(c)] & what) != 0; }

// The first byte from `p` on of the class `stop` (kTextStop or kMarkupStop),
// sixteen bytes at a time where the text has as many left: texts and the
// spaces between elements are most of a file. `end` holds a NUL, which stops
// both classes.
template <unsigned char stop>
char* find(char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i markup = _mm_set1_epi8('<');
    const __m128i nul = _mm_setzero_si128();
    const __m128i entity = _mm_set1_epi8('&');
    const __m128i lineEnd = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, markup), _mm_cmpeq_epi8(bytes, nul));
        if (stop == kTextStop)
            found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi8(bytes, entity), _mm_cmpeq_epi8(bytes, lineEnd)));
        const int mask = _mm_movemask_epi8(found);
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (!is(*p, stop)) ++p;
    return p;
}

// Compares byte by byte and stops at the first difference, so it never reads
// past the NUL that ends the text.
bool startsWith(const char* p, const char* literal)
{
    for (; *literal; ++p, ++literal)
        if (*p != *literal) return false;
    return true;
}

// The length of the standard entity starting at `p` (its '&'), with the
// character it stands for; 0 for anything else (numeric or unknown ones too).
size_t entityAt(const char* p, char& decoded)
{
    struct Entity {
        const char* name;
        char character;
    };
    static constexpr Entity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const Entity& entity : kEntities) {
        if (!startsWith(p, entity.name)) continue;
        decoded = entity.character;
        return std::strlen(entity.name);
    }
    return 0;
}

// A text as read: where its raw bytes start (null for the empty text), and
// its length and first byte once decoded.
struct Text {
    char* start = nullptr;
    unsigned int length = 0;
    unsigned char first = 0;
};

// An element's start tag.
struct Tag {
    const char* name = nullptr;
    size_t length = 0;
    bool closed = false; // <name/>
};

// An open element: a container being laid out, or anything skipped whole.
struct Frame {
    enum class Role : unsigned char { Dict, Array, Skip };
    const char* name;
    size_t nameLength;
    Role role;
    int index = -1; // the container's value
    int last = -1;  // its last value so far
    bool hasKey = false;
    Text key; // a dict's key waiting for its value
};

// Skipped elements may nest deeper than containers; past this, pugixml reads it.
constexpr size_t kMaxOpen = 2 * static_cast<size_t>(kMaxNesting);

class FlatReader {
public:
    FlatReader(char* text, size_t size, std::vector<PropertyListNode>& nodes)
        : m_begin(text), m_end(text + size), m_p(text), m_nodes(nodes)
    {
        m_open.reserve(16);
    }

    // Reads the whole text, changing nothing in it; finish() then decodes and
    // terminates the texts in place.
    bool read()
    {
        if (*m_end != '\0' || !prolog()) return false;
        Tag plist;
        if (*m_p != '<' || (++m_p, !openTag(plist)) || plist.closed || !sameName(plist, "plist", 5)) return false;
        skipSpace();
        Tag root;
        if (*m_p != '<' || (++m_p, !openTag(root)) || elementOf(root.name, root.length) != Element::Dict) return false;
        if (!value(root, Element::Dict, nullptr) || !contents()) return false;
        skipSpace();
        if (!startsWith(m_p, "</")) return false;
        m_p += 2;
        if (!closeTag(plist.name, plist.length)) return false;
        skipSpace();
        return m_p == m_end;
    }

    void finish()
    {
        for (char* text : m_escaped) decode(text);
        for (PropertyListNode& node : m_nodes) {
            if (node.keyLength) terminate(node.key, node.keyLength);
            if (node.kind == PropertyListNode::Kind::Text && node.textLength && inText(node.text))
                terminate(node.text, node.textLength);
        }
    }

private:
    static bool sameName(const Tag& tag, const char* name, size_t length)
    {
        return tag.length == length && std::memcmp(tag.name, name, length) == 0;
    }

    void skipSpace()
    {
        while (is(*m_p, kSpace)) ++m_p;
    }

    // The optional byte-order mark, declaration and document type; stops at
    // the next '<'.
    bool prolog()
    {
        if (m_end - m_p >= 3 && startsWith(m_p, "\xEF\xBB\xBF")) m_p += 3;
        if (startsWith(m_p, "<?xml") && is(m_p[5], kSpace) && !declaration()) return false;
        skipSpace();
        if (startsWith(m_p, "<!DOCTYPE")) {
            if (!doctype()) return false;
            skipSpace();
        }
        return *m_p == '<';
    }

    // <?xml ...?> naming no encoding or UTF-8 (pugixml converts others).
    bool declaration()
    {
        char* close = m_p + 5;
        for (; *close != '?'; ++close)
            if (*close == '\0' || *close == '<') return false;
        if (close[1] != '>') return false; // a '?' inside
        for (const char* s = m_p + 5; s + 1 < close; ++s) {
            if (s[0] != 'e' || s[1] != 'n') continue;
            if (!namesUtf8(s)) return false;
            break;
        }
        m_p = close + 2;
        return true;
    }

    // `s` at "encoding" S? = S? "UTF-8" (either quote, any case).
    static bool namesUtf8(const char* s)
    {
        if (!startsWith(s, "encoding")) return false;
        s += 8;
        while (is(*s, kSpace)) ++s;
        if (*s++ != '=') return false;
        while (is(*s, kSpace)) ++s;
        const char quote = *s++;
        if (quote != '"' && quote != '\'') return false;
        return (s[0] | 0x20) == 'u' && (s[1] | 0x20) == 't' && (s[2] | 0x20) == 'f' && s[3] == '-' && s[4] == '8' &&
               s[5] == quote;
    }

    // <!DOCTYPE ...> with quoted parts and no internal subset.
    bool doctype()
    {
        char* s = m_p + 9;
        for (; *s != '>'; ++s) {
            const char c = *s;
            if (c == '\0' || c == '<' || c == '[') return false;
            if (c != '"' && c != '\'') continue;
            for (++s; *s != c; ++s)
                if (*s == '\0') return false;
        }
        m_p = s + 1;
        return true;
    }

    // After '<': a name, attributes whose values hold no markup or entity,
    // then '>' or "/>".
    bool openTag(Tag& tag)
    {
        if (!is(*m_p, kNameStart)) return false;
        tag.name = m_p;
        while (is(*m_p, kNameChar)) ++m_p;
        tag.length = static_cast<size_t>(m_p - tag.name);
        for (;;) {
            if (*m_p == '>') {
                ++m_p;
                return true;
            }
            if (*m_p == '/') {
                if (m_p[1] != '>') return false;
                m_p += 2;
                tag.closed = true;
                return true;
            }
            if (!is(*m_p, kSpace)) return false;
            skipSpace();
            if (!is(*m_p, kNameStart)) continue;
            while (is(*m_p, kNameChar)) ++m_p;
            skipSpace();
            if (*m_p != '=') return false;
            ++m_p;
            skipSpace();
            const char quote = *m_p;
            if (quote != '"' && quote != '\'') return false;
            for (++m_p; *m_p != quote; ++m_p)
                if (*m_p == '\0' || *m_p == '<' || *m_p == '&') return false;
            ++m_p; // then a space, '/' or '>'
        }
    }

    // After "</": the open element's name, optional spaces and '>'.
    bool closeTag(const char* name, size_t length)
    {
        // Names are short: compared here, without a call; a NUL differs
        // from every name byte, so this stops at the end of the text.
        for (size_t i = 0; i < length; ++i)
            if (m_p[i] != name[i]) return false;
        m_p += length;
        skipSpace();
        if (*m_p != '>') return false;
        ++m_p;
        return true;
    }

    // The content of a text element, which must be text alone: no element,
    // no '\r' (pugixml turns line ends into '\n'), only standard entities.
    bool text(const Tag& tag, Text& out)
    {
        out = Text();
        if (tag.closed) return true;
        char* start = m_p;
        size_t saved = 0; // bytes the entities give back
        unsigned char first = static_cast<unsigned char>(*m_p);
        for (;;) {
            m_p = find<kTextStop>(m_p, m_end);
            if (*m_p != '&') break;
            char decoded = 0;
            const size_t length = entityAt(m_p, decoded);
            if (!length) return false;
            if (m_p == start) first = static_cast<unsigned char>(decoded);
            saved += length - 1;
            m_p += length;
        }
        if (m_p[0] != '<' || m_p[1] != '/') return false;
        const size_t raw = static_cast<size_t>(m_p - start);
        m_p += 2;
        if (!closeTag(tag.name, tag.length) || raw - saved > UINT_MAX) return false;
        if (!raw) return true;
        out.start = start;
        out.length = static_cast<unsigned int>(raw - saved);
        out.first = first;
        if (saved) m_escaped.push_back(start);
        return true;
    }

    // Passes text between elements (read by nobody) up to the next '<'.
    bool skipToMarkup()
    {
        m_p = find<kMarkupStop>(m_p, m_end);
        return *m_p == '<';
    }

    bool push(const Tag& tag, Frame::Role role, int index)
    {
        if (m_open.size() >= kMaxOpen) return false;
        Frame frame{tag.name, tag.length, role, -1, -1, false, Text()};
        frame.index = index;
        m_open.push_back(frame);
        return true;
    }

    // An element skipped whole: what it holds is read only to find its end.
    bool skip(const Tag& tag) { return tag.closed || push(tag, Frame::Role::Skip, -1); }

    // The elements inside the open containers, until the root closes.
    bool contents()
    {
        while (!m_open.empty()) {
            if (!skipToMarkup()) return false;
            ++m_p;
            if (*m_p == '/') {
                ++m_p;
                if (!closeTag(m_open.back().name, m_open.back().nameLength)) return false;
                m_open.pop_back();
                continue;
            }
            Tag tag;
            if (!openTag(tag)) return false; // comments, CDATA, instructions too
            Frame& top = m_open.back();
            const Element element = elementOf(tag.name, tag.length);
            bool read = true;
            switch (top.role) {
            case Frame::Role::Skip: read = skip(tag); break;
            case Frame::Role::Array: read = value(tag, element, nullptr); break;
            case Frame::Role::Dict:
                if (element == Element::Key) { // a key without a value gives way to the next
                    read = text(tag, top.key);
                    top.hasKey = true;
                } else if (!top.hasKey) {
                    read = skip(tag); // a value without a key
                } else {
                    top.hasKey = false;
                    const Text key = top.key;
                    read = value(tag, element, &key);
                }
                break;
            }
            if (!read) return false;
        }
        return true;
    }

    // Lays out the value of an element of a container (or the root): what
    // the pugixml path's flattening does.
    bool value(const Tag& tag, Element element, const Text* key)
    {
        PropertyListNode node;
        if (!startValue(element, node)) return skip(tag);
        const bool container = isContainer(element);
        if (container && m_open.size() >= static_cast<size_t>(kMaxNesting)) return false;
        if (element == Element::Text) {
            Text text;
            if (!this->text(tag, text)) return false;
            if (text.start) {
                node.text = text.start;
                node.textLength = text.length;
            }
        }
        unsigned long long keyBit = 0;
        if (key) {
            node.key = key->start ? key->start : "";
            node.keyLength = key->length;
            keyBit = 1ull << PropertyListNode::keyBitIndex(key->length, key->first);
        }
        const int index = static_cast<int>(m_nodes.size());
        m_nodes.push_back(node);
        if (!m_open.empty()) linkValue(m_nodes, m_open.back().index, m_open.back().last, index, keyBit);
        const Frame::Role role = element == Element::Dict ? Frame::Role::Dict : Frame::Role::Array;
        if (container) return tag.closed || push(tag, role, index);
        return element == Element::Text || skip(tag); // what true and false hold is not read
    }

    bool inText(const char* p) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        return at >= reinterpret_cast<std::uintptr_t>(m_begin) && at < reinterpret_cast<std::uintptr_t>(m_end);
    }

    // Every text read ends where its closing tag's '<' stood (or earlier,
    // once decoded): the node's pointer came from the writable text.
    static void terminate(const char* text, unsigned int length) { const_cast<char*>(text)[length] = '\0'; }

    // Decodes a text holding entities in place, up to its closing tag.
    static void decode(char* text)
    {
        char* out = text;
        for (const char* in = text; *in != '<';) {
            char decoded = 0;
            const size_t length = *in == '&' ? entityAt(in, decoded) : 0;
            if (length) {
                *out++ = decoded;
                in += length;
            } else {
                *out++ = *in++;
            }
        }
        *out = '\0';
    }

    char* m_begin;
    char* m_end;
    char* m_p;
    std::vector<PropertyListNode>& m_nodes;
    std::vector<Frame> m_open;
    std::vector<char*> m_escaped; // texts holding entities
};

} // namespace

bool readFlat(char* text, size_t size, std::vector<PropertyListNode>& nodes)
{
    nodes.clear();
    FlatReader reader(text, size, nodes);
    if (!reader.read()) {
        nodes.clear();
        return false;
    }
    reader.finish();
    return true;
}

} // namespace PropertyList
} // namespace engine
