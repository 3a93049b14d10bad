/*
 * Support code for project-loading tests. A fixture's expectation file is parsed into the
 * per-class counts, and into the log lines a load must or must not produce. The controller's
 * loader is then run one step at a time until it reports that it is done. The loaded store can be
 * turned into order-independent text for comparison, or written back as property-list files whose
 * relative paths can then be listed. Both the text dump and the write call finalize on the shared
 * pool manager before they return.
 */
#include "tests/model/project/ProjectLoading.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace project_testing {

// Each line is split into its first word and the remainder, dropping one leading space. Blank
// lines, lines starting with '#' and unknown first words are skipped. Example: "log object 3
// loaded" appends "object 3 loaded" to logs. A class named on two count lines keeps the later
// number. If the file cannot be opened, the first getline fails and an empty Expectation comes
// back.
Expectation readExpectation(const std::string& path)
{
    Expectation result;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::string rest;
        std::getline(words, rest);
        // Only a single space is removed, so "log  x" stores " x" and an expected text may start
        // with a space.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (kind == "count") {
            std::istringstream fields(rest);
            std::string className;
            int n = -1;
            fields >> className >> n;
            result.counts[className] = n;
        } else if (kind == "log") {
            result.logs.push_back(rest);
        } else if (kind == "nolog") {
            result.nologs.push_back(rest);
        }
    }
    return result;
}

// The return value is the number of the call on which loadStep answered true. For example, a
// loader that finishes on its third call gives 3. A maxSteps of zero or less runs no step and
// gives -1.
int loadProject(QZModelController& store, const std::string& dataFolder, int maxSteps)
{
    for (int step = 1; step <= maxSteps; ++step) {
        store.setAutoRefresh(false, true);
        if (store.loadStep(dataFolder)) {
            store.setAutoRefresh(true, true);
            return step;
        }
    }
    // Auto refresh is turned back on even when the steps run out, so the store ends in the same
    // refresh mode on failure as on success.
    store.setAutoRefresh(true, true);
    return -1;
}

namespace {

// A dictionary's keys carry no order of their own: the text lists them sorted.
void canonical(const CCObject* object, std::string& out)
{
    // Strings are quoted, every dictionary entry ends in ';' and every array element ends in ','.
    // Empty containers therefore come out as "{}" and "()". Example: a dictionary {b:"2", a:"1"}
    // becomes {a="1";b="2";}. Other object types become "?" and a null pointer becomes "null".
    if (const auto* text = dynamic_cast<const CCString*>(object)) {
        out += '"';
        out += text->getCString();
        out += '"';
    } else if (const auto* dict = dynamic_cast<const CCDictionary*>(object)) {
        std::map<std::string, const CCObject*> sorted;
        for (const auto& [key, value] : *dict) sorted[key] = value;
        out += '{';
        for (const auto& [key, value] : sorted) {
            out += key;
            out += '=';
            canonical(value, out);
            out += ';';
        }
        out += '}';
    } else if (const auto* array = dynamic_cast<const CCArray*>(object)) {
        out += '(';
        for (const CCObject* element : *array) {
            canonical(element, out);
            out += ',';
        }
        out += ')';
    } else {
        out += object ? "?" : "null";
    }
}

} // namespace

std::map<std::string, std::vector<std::string>> dumpStore(const QZModelController& store)
{
    std::map<std::string, std::vector<std::string>> result;
    // A class enters the map only when it has at least one model, because result[className] is
    // touched only inside the inner loop.
    for (const std::string& className : store.registeredClassNames()) {
        for (QZModel* model : store.modelsOfClass(className)) {
            std::string text;
            // Each model gives one string: its attributes text, a newline, then its connections
            // text.
            canonical(model->attributesDictionary(), text);
            text += '\n';
            canonical(model->connectionsDictionary(), text);
            result[className].push_back(text);
        }
    }
    CCPoolManager::sharedPoolManager()->finalize();
    return result;
}

void writeStore(const QZModelController& store, const std::string& dataFolder)
{
    // Missing parent folders are created too, so dataFolder may be a fresh nested path.
    std::filesystem::create_directories(dataFolder);
    for (const std::string& className : store.registeredClassNames()) {
        std::vector<QZModel*> models = store.modelsOfClass(className);
        // A class with no models gets no file pair.
        if (models.empty()) continue;
        RefPtr<CCArray> attributes(CCArray::create());
        RefPtr<CCArray> connections(CCArray::create());
        // Both arrays are filled in the same model order, so entry i of the attributes file and
        // entry i of the connections file describe the same model.
        for (QZModel* model : models) {
            attributes->addObject(model->attributesDictionary());
            connections->addObject(model->connectionsDictionary());
        }
        RefPtr<CCDictionary> attributesRoot(CCDictionary::create());
        attributesRoot->setObject(attributes.get(), "ROOT");
        RefPtr<CCDictionary> connectionsRoot(CCDictionary::create());
        connectionsRoot->setObject(connections.get(), "ROOT");
        // Example: class "Door" in folder "out" gives out/Door.0.attributes.xml and
        // out/Door.0.connections.xml, each with its array under the key "ROOT".
        const std::string stem = dataFolder + "/" + className + ".0";
        PropertyList::writeFile(attributesRoot.get(), stem + ".attributes.xml");
        PropertyList::writeFile(connectionsRoot.get(), stem + ".connections.xml");
    }
    CCPoolManager::sharedPoolManager()->finalize();
}

std::vector<std::string> filesUnder(const std::string& folder)
{
    std::vector<std::string> result;
    // Only regular files are kept, and each path is made relative to folder, so the list does not
    // depend on where the folder lives. The iterator throws std::filesystem::filesystem_error if
    // folder cannot be opened.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            result.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // Directory iteration order is unspecified; sorting makes two listings comparable element by
    // element.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace project_testing
