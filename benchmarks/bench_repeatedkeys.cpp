// What avoiding Qt 5.15's leak of a repeated key's earlier value would cost at load: that
// parser loses track of the earlier value when it is a non-empty array or object, so a
// loader that avoids it must first find such keys in pass.json, in one more pass over the
// text. The rows time that pass alone on the pass.json of every real package, beside the
// "Load/" rows of the same packages; repairing a package that has such a key (blanking the
// earlier value, which the parser drops anyway) is left out, as real packages have none.
#include "benchdata.h"
#include "benchmarks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace TesseraBench;

namespace {

struct Key
{
    int start;
    int size;
};

struct Frame
{
    bool isObject;
    bool hasMembers = false;
    Key key{ 0, 0 }; // this container's key in the object around it
    int keysBegin = 0; // its container-valued keys, in the flat list
};

// Whether an object of @p json repeats a key whose earlier value is a non-empty array or
// object. Keys are compared as written, escapes and all.
bool repeatsContainerKey(const QByteArray &json)
{
    const char *text = json.constData();
    const int size = int(json.size());
    std::vector<Frame> frames;
    std::vector<Key> containerKeys;
    Key pendingKey{ 0, 0 };
    bool expectingKey = false;
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        switch (c) {
        case '"': {
            const int start = i + 1;
            int end = start;
            for (;;) {
                const void *quote = std::memchr(text + end, '"', size_t(size - end));
                if (!quote)
                    return false; // not JSON: the parser fails on it
                end = int(static_cast<const char *>(quote) - text);
                int backslashes = 0;
                while (end - backslashes > start && text[end - backslashes - 1] == '\\')
                    ++backslashes;
                if (backslashes % 2 == 0)
                    break;
                ++end;
            }
            if (expectingKey && !frames.empty() && frames.back().isObject) {
                const Key key{ start, end - start };
                for (size_t k = size_t(frames.back().keysBegin); k < containerKeys.size(); ++k) {
                    if (containerKeys[k].size == key.size
                        && std::memcmp(text + containerKeys[k].start, text + key.start, size_t(key.size))
                                == 0)
                        return true;
                }
                pendingKey = key;
                expectingKey = false;
            } else if (!frames.empty()) {
                frames.back().hasMembers = true;
            }
            i = end;
            break;
        }
        case '{':
        case '[':
            if (!frames.empty())
                frames.back().hasMembers = true;
            frames.push_back(Frame{ c == '{', false, pendingKey, int(containerKeys.size()) });
            expectingKey = c == '{';
            break;
        case '}':
        case ']': {
            if (frames.empty())
                return false;
            const Frame closed = frames.back();
            frames.pop_back();
            containerKeys.resize(size_t(closed.keysBegin));
            if (closed.hasMembers && !frames.empty() && frames.back().isObject)
                containerKeys.push_back(closed.key);
            break;
        }
        case ',':
            expectingKey = !frames.empty() && frames.back().isObject;
            break;
        case ':':
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            break;
        default: // a number or a literal
            if (!frames.empty())
                frames.back().hasMembers = true;
            break;
        }
    }
    return false;
}

bool scannerFindsTheLeakingCases()
{
    return repeatsContainerKey(R"({"a":[1],"a":2})")
            && repeatsContainerKey(R"({"x":{"a":{"b":1},"c":3,"a":[]}})")
            && !repeatsContainerKey(R"({"a":[],"a":2})") && !repeatsContainerKey(R"({"a":2,"a":[1]})")
            && !repeatsContainerKey(R"({"a":[1],"b":{"a":2}})")
            && !repeatsContainerKey(R"({"a\"":[1],"a":2})");
}

} // namespace

void registerRepeatedKeyBenchmarks()
{
    if (!scannerFindsTheLeakingCases())
        return;
    for (const NamedPackage &package : corpusPackages()) {
        const QByteArray json = zipEntry(package.bytes, "pass.json");
        benchmark::RegisterBenchmark(QByteArray("RepeatedKeyScan/" + package.name.toUtf8()).constData(),
                                     [json](benchmark::State &state) {
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(repeatsContainerKey(json));
                                     });
    }
}
