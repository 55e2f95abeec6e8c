// SPDX-License-Identifier: MIT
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
    Key key{ 0, 0 }; // this container's key in the object around it
    int keysBegin = 0; // its container-valued keys, in the flat list
};

// Whether an object of @p json repeats a key whose earlier value is a non-empty array or
// object. Keys are compared as written, escapes and all. A table of bytes jumps over
// whitespace, numbers and literals to the next quote or bracket or comma, memchr over strings; a
// container is empty when only whitespace lies between its brackets.
struct StructuralBytes
{
    bool is[256] = {};
    constexpr StructuralBytes()
    {
        for (const char c : { '"', '{', '}', '[', ']', ',' })
            is[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator[](unsigned char c) const { return is[c]; }
};
constexpr StructuralBytes structural;

bool repeatsContainerKey(const QByteArray &json)
{
    const char *text = json.constData();
    const int size = int(json.size());
    std::vector<Frame> frames;
    std::vector<Key> containerKeys;
    Key pendingKey{ 0, 0 };
    bool expectingKey = false;
    int lastOpen = -1; // the bracket just opened, while nothing else has been seen after it
    for (int i = 0; i < size; ++i) {
        while (i < size && !structural[static_cast<unsigned char>(text[i])])
            ++i;
        if (i >= size)
            break;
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
            lastOpen = -1;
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
            }
            i = end;
            break;
        }
        case '{':
        case '[':
            frames.push_back(Frame{ c == '{', pendingKey, int(containerKeys.size()) });
            expectingKey = c == '{';
            lastOpen = i;
            break;
        case '}':
        case ']': {
            if (frames.empty())
                return false;
            const Frame closed = frames.back();
            frames.pop_back();
            containerKeys.resize(size_t(closed.keysBegin));
            bool empty = lastOpen >= 0;
            for (int k = lastOpen + 1; empty && k < i; ++k)
                empty = text[k] == ' ' || text[k] == '\n' || text[k] == '\r' || text[k] == '\t';
            lastOpen = -1;
            if (!empty && !frames.empty() && frames.back().isObject)
                containerKeys.push_back(closed.key);
            break;
        }
        default: // ','
            lastOpen = -1;
            expectingKey = !frames.empty() && frames.back().isObject;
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
