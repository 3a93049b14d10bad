// The project loader of the model store: one file per step, two passes.
#include "engine/base/Base.h"
#include "engine/base/RegularFile.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZModelFiles.h"

using namespace engine;

QZModelController::LoadResult QZModelController::loadData(const std::string& path, int passFlag)
{
    // Opened once: what is checked to be a regular file below the game folder is what is read.
    bool exists = false;
    std::string reason;
    const RegularFile::Descriptor file = QZModelFiles::open(path, exists, &reason);
    if (!exists) return kNoSuchFile;
    debugLog("[QZModelController] load data(%d) for class from file: %s", passFlag, path.c_str());
    // Read straight from the parsed file, which goes as soon as its models are read.
    const std::unique_ptr<PropertyList::Document> document =
        file.get() >= 0 ? PropertyList::readDocument(file.get(), path, &reason) : nullptr;
    if (!document) {
        debugLog("[QZModelController] load data - fail");
        debugLog("[QZModelController] cannot read %s: %s", path.c_str(), reason.c_str());
        m_lastError = "Unable to load data";
        return kUnreadable;
    }
    readDictionary(document->root(), passFlag, path);
    return kLoaded;
}

void QZModelController::readDictionary(PropertyListView root, int passFlag, const std::string& path)
{
    const PropertyListView elements = root.objectForKey("ROOT");
    if (!elements) return;
    if (!elements.isArray()) {
        debugLog("[QZModelController] skipped ROOT of %s: not an array", path.c_str());
        return;
    }
    unsigned int index = 0;
    // The connections pass meets each model again long after it was made,
    // so it reads from memory, not the cache: the model two elements ahead
    // is fetched, and the lists of the one next, while this one reads.
    const auto modelOf = [this](PropertyListView element) {
        return element.isDictionary() ? modelById(element.valueForKey("id").uintValue()) : nullptr;
    };
    PropertyListView::Iterator next = elements.begin();
    const PropertyListView::Iterator end = elements.end();
    PropertyListView::Iterator afterNext = next;
    if (passFlag != 0) {
        if (next != end) ++next;
        afterNext = next;
        if (afterNext != end) ++afterNext;
    }
    for (const PropertyListView element : elements) {
        if (passFlag != 0) {
            if (afterNext != end) {
                QZModel::prefetch(modelOf(*afterNext));
                ++afterNext;
            }
            if (next != end) {
                if (const QZModel* coming = modelOf(*next)) coming->prefetchLists();
                ++next;
            }
        }
        if (!element.isDictionary()) {
            debugLog("[QZModelController] skipped element %u of %s: not a dictionary", index, path.c_str());
        } else if (passFlag == 0) {
            loadModelElement(element, path);
        } else {
            if (QZModel* model = modelById(element.valueForKey("id").uintValue())) model->loadConnections(element);
        }
        ++index;
    }
}

void QZModelController::loadModelElement(PropertyListView element, const std::string& path)
{
    const PropertyListView classEntry = element.objectForKey("className");
    if (!classEntry) return;
    const PropertyListText className = classEntry.text();
    const unsigned int id = element.valueForKey("id").uintValue();
    QZModel* holder = modelById(id);
    if (holder && holder->m_readFromFile) return; // the first model a project file gave this id wins
    const auto creator = m_creators.find(className.view());
    if (creator == m_creators.end() || !creator->second) return;
    if (holder) {
        // A model that the system made itself holds the file's id: it moves to
        // a free id, so the file's model is neither dropped nor shadowed.
        const unsigned int freeId = nextId();
        const unsigned int oldId = holder->id();
        holder->m_id = freeId;
        changeModelId(holder, oldId);
        debugLog("[QZModelController] moved %s from id %u to %u for the model of %s", holder->classNameRef().c_str(),
                 oldId, freeId, path.c_str());
    }
    QZModel* model = creator->second();
    if (!model) return;
    model->loadAttributes(element);
    addModel(model, -1);
    if (isRegistered(model)) {
        model->m_readFromFile = true;
    } else {
        // Only when reading the element gave the model an id that a model
        // registered meanwhile took: nothing owns it, so let it go.
        debugLog("[QZModelController] skipped %s %u of %s: id taken", model->classNameRef().c_str(), model->id(),
                 path.c_str());
        model->release();
    }
}

bool QZModelController::loadStep(const std::string& folder)
{
    QZModelLoadCursor& cursor = *m_loadCursor;
    if (cursor.pass == QZModelLoadCursor::kPassComplete) clean();

    const double classes = static_cast<double>(m_classOrder.size());
    cursor.progress = saturatingInt(
        (classes > 0 ? static_cast<double>(cursor.finishedClasses.size()) / classes * 50.0 : 0.0) + cursor.pass * 50);

    const int passFlag = cursor.pass != 0 ? 1 : 0;
    LoadResult result = loadData(folder + "/" + cursor.fileName(false), passFlag);
    if (result != kLoaded) result = loadData(folder + "/" + cursor.fileName(true), passFlag);
    if (result == kLoaded) {
        ++cursor.fileIndex;
        return false;
    }

    cursor.finishedClasses.insert(cursor.className);
    for (const std::string& name : m_classOrder) {
        if (cursor.finishedClasses.count(name)) continue;
        cursor.className = name;
        cursor.fileIndex = 0;
        return false;
    }
    cursor.nextPass();
    return cursor.pass == QZModelLoadCursor::kPassComplete;
}
