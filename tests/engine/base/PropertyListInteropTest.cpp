// Cross-checks our property lists against Python's plistlib, an independent
// reader and writer of the same format.
#include "engine/base/Base.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace engine;

namespace {

// Runs a shell command and returns everything it wrote to stdout, read in 4096-byte chunks until
// fread returns 0; it returns empty if the pipe cannot be opened.
std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// A canonical one-line dump of nested dicts, arrays and strings, in key order.
std::string dump(const CCObject* value)
{
    // Each type has its own prefix, so the two dumps only match when types and nesting match. A
    // type other than string, dictionary or array becomes "?", which the Python dump never writes.
    if (const auto* s = dynamic_cast<const CCString*>(value)) return "s(" + s->m_sString + ")";
    std::string out;
    if (const auto* d = dynamic_cast<const CCDictionary*>(value)) {
        out = "d{";
        for (const auto& [key, child] : *d) out += key + "=" + dump(child) + ";";
        return out + "}";
    }
    if (const auto* a = dynamic_cast<const CCArray*>(value)) {
        out = "a[";
        for (const CCObject* child : *a) out += dump(child) + ",";
        return out + "]";
    }
    return "?";
}

// The same dump, made by Python from what plistlib reads.
const char* kPythonDump = R"PY(
import plistlib, sys
def dump(v):
    if isinstance(v, dict):
        return 'd{' + ''.join(k + '=' + dump(x) + ';' for k, x in v.items()) + '}'
    if isinstance(v, list):
        return 'a[' + ''.join(dump(x) + ',' for x in v) + ']'
    if isinstance(v, bool):
        return 's(' + ('1' if v else '0') + ')'
    return 's(' + str(v) + ')'
with open(sys.argv[1], 'rb') as f:
    sys.stdout.write(dump(plistlib.load(f, dict_type=dict)))
)PY";

// sort_keys=False makes plistlib write keys in the dict's order, which is the order dump walks on
// our side. The tree holds markup characters, empty and single-space texts, and a non-ASCII
// character.
const char* kPythonWrite = R"PY(
import plistlib, sys
tree = {'ROOT': [{'id': '12', 'className': 'QZModelSound', 'Name': {'value': 'jump & run <1>'}}],
        'empty': '', 'space': ' ', 'nested': {'a': ['x', {'b': 'y'}]}, 'unicode': 'Appearance Chan\u0441e'}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(tree, f, sort_keys=False)
)PY";

class PropertyListInteropTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }
    testing_support::TempDir dir;
};

TEST_F(PropertyListInteropTest, PlistlibReadsWhatWeWrite)
{
    CCDictionary* root = CCDictionary::create();
    CCArray* models = CCArray::create();
    CCDictionary* model = CCDictionary::create();
    // The large id is stored as text, so it has to come back as the same text, not as a number.
    model->setObject(CCString::create("4294967295"), "id");
    model->setObject(CCString::create("a<b>&\"c\" 'd'"), "text");
    model->setObject(CCString::create(" "), "space");
    model->setObject(CCString::create(""), "empty");
    models->addObject(model);
    root->setObject(models, "ROOT");
    root->setObject(CCString::create("{{0.0000,1.0000},{2.0000,3.0000}}"), "rect");
    const std::string path = dir.file("ours.plist");
    // The file must exist before Python reads it, so a failed write stops the test here.
    ASSERT_TRUE(root->writeToFile(path));

    dir.write("dump.py", kPythonDump);
    // Python's reading of our file must match our own dump of the tree still in memory.
    EXPECT_EQ(run("python3 " + dir.file("dump.py") + " " + path), dump(root));
}

TEST_F(PropertyListInteropTest, WeReadWhatPlistlibWrites)
{
    dir.write("write.py", kPythonWrite);
    dir.write("dump.py", kPythonDump);
    const std::string path = dir.file("theirs.plist");
    // The script's output is ignored; if the write fails, the read or the comparison below fails
    // instead.
    run("python3 " + dir.file("write.py") + " " + path);
    CCDictionary* read = CCDictionary::createWithContentsOfFile(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dump(read), run("python3 " + dir.file("dump.py") + " " + path));
    // A text of a single space must survive reading without being trimmed.
    EXPECT_EQ(read->valueForKey("space")->m_sString, " ");
}

} // namespace
