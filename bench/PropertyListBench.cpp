// Property-list parsing: the engine's reader against a bare pugixml parse of
// the same bytes, on a project-sized file of model dictionaries.
#include "engine/base/Base.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

namespace {

using namespace engine;

// A "ROOT" array of model dictionaries shaped like the project files: a few
// scalar attributes, a nested attributes dictionary and a connections array.
std::string makeProjectPlist(int models)
{
    // The tree is built once per process; the pool is drained only after writeString has produced
    // the text, so no setup objects are left for a timed loop to release.
    CCDictionary* root = CCDictionary::create();
    CCArray* list = CCArray::create();
    for (int i = 0; i < models; ++i) {
        CCDictionary* model = CCDictionary::create();
        model->setObject(CCString::create("QZModelObjectAsset"), "className");
        // Ids run from "1000" for i = 0 to "5999" for i = 4999.
        model->setObject(CCString::createWithFormat("%u", 1000u + static_cast<unsigned>(i)), "id");
        CCDictionary* attributes = CCDictionary::create();
        attributes->setObject(CCString::createWithFormat("Object %d", i), "Name");
        // For i = 2 this is "{3.000,-0.500}".
        attributes->setObject(CCString::createWithFormat("{%.3f,%.3f}", i * 1.5, i * -0.25), "Position");
        attributes->setObject(CCString::createWithFormat("%f", i * 0.1), "Rotation");
        attributes->setObject(CCString::create("1"), "Visible");
        attributes->setObject(CCString::createWithFormat("%d", i % 7), "zDepth");
        model->setObject(attributes, "attributes");
        CCArray* connections = CCArray::create();
        // Each model lists three connections, i to i + 2: model 5 lists "5", "6" and "7".
        for (int c = 0; c < 3; ++c) connections->addObject(CCString::createWithFormat("%d", i + c));
        model->setObject(connections, "connections");
        list->addObject(model);
    }
    root->setObject(list, "ROOT");
    std::string xml = PropertyList::writeString(root);
    CCPoolManager::sharedPoolManager()->finalize();
    return xml;
}

const std::string& projectPlist()
{
    // As a function-local static, the 5,000-model text is built on the first call, which each
    // benchmark makes before its timed loop.
    static const std::string xml = makeProjectPlist(5000);
    return xml;
}

void BM_PropertyListRead(benchmark::State& state)
{
    const std::string& xml = projectPlist();
    for (auto _ : state) {
        CCDictionary* root = PropertyList::readString(xml);
        benchmark::DoNotOptimize(root);
        // Draining the pool each iteration frees the parsed tree, so memory does not grow across
        // iterations, and that release counts in the timed cost.
        CCPoolManager::sharedPoolManager()->finalize();
    }
    // Throughput is iterations times the document's size in bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_PropertyListRead)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseOnly(benchmark::State& state)
{
    const std::string& xml = projectPlist();
    for (auto _ : state) {
        pugi::xml_document document;
        // Only the XML parse into a pugixml document is timed, with no engine objects made; the
        // document is freed at the end of each iteration.
        const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
