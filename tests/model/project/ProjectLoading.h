#pragma once

#include <map>
#include <string>
#include <vector>

class QZModelController;

namespace project_testing {

// What a fixture's expect.txt asks of a load.
struct Expectation {
    std::map<std::string, int> counts; // "count <class> <n>"
    std::vector<std::string> logs;     // "log <text>"
    std::vector<std::string> nologs;   // "nolog <text>"
};

Expectation readExpectation(const std::string& path);

// Runs the loader the way the loading sequence does (auto refresh off for
// each step, on with a refresh at the end) until both passes are done.
// Answers the number of steps, or -1 when maxSteps ran out first.
int loadProject(QZModelController& store, const std::string& dataFolder, int maxSteps);

// Every registered model's attributes and connections dictionaries as text
// (dictionary keys sorted, arrays in order), by class name, in class-list order.
std::map<std::string, std::vector<std::string>> dumpStore(const QZModelController& store);

// Writes the store back as a project (one split file pair per class).
void writeStore(const QZModelController& store, const std::string& dataFolder);

// Relative paths of the files under a folder, sorted.
std::vector<std::string> filesUnder(const std::string& folder);

} // namespace project_testing
