// talvane-cli's option parser over any words (the input split at NUL bytes): it accepts or
// refuses with a message, never both and never unsafely.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/CliOptions.h"
#include "fuzz/FuzzStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"talvane-cli"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    CliOptions options;
    std::string error;
    const bool ok = ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    if (ok == !error.empty()) {
        fuzz::Fail("the option parser accepted with a message or refused without one");
    }
    long long value = 0;
    ParseWholeNumber(word, value);
    return 0;
}
