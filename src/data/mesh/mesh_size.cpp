#include "data/mesh/mesh_size.h"

#include <cmath>
#include <string>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "platform/system/process.h"

namespace {

// A whole number with its thousands marked: 24,000,000.
std::string meiGrouped(double value) {
    std::string digits = gnFormatText("%.0f", value < 0 ? 0.0 : std::round(value));
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

// Counts shown to two or three figures: what they are is an estimate.
double meiRounded(double value) {
    if (value < 1000.0) return std::round(value);
    const double step = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
    return std::round(value / step) * step;
}

}  // namespace

double meEstimateMeshBytes(double elements, int nodesPerElement, double nodes) {
    constexpr double kWord = sizeof(void*);
    // An element's slots (a link and a node pointer each) lie in one small
    // array, rounded up to words, with its size word before it.
    const double slots = (sizeof(ElementLink) + sizeof(MeshNode*)) * (nodesPerElement > 0 ? nodesPerElement : 1);
    const double array = std::ceil(slots / kWord) * kWord + kWord;
    // Each record also holds a place on its kind's free stack.
    return elements * (sizeof(Element) + kWord + array) + nodes * (sizeof(MeshNode) + kWord);
}

bool meConfirmMeshSize(const char* maker, double elements, double nodes, double bytes, const char* verb) {
    constexpr double kMiB = 1024.0 * 1024.0;
    const long long free = platformAvailableMemory();
    const bool large = elements > meLargeMeshElements;
    const bool much = free >= 0 && bytes > 0.5 * static_cast<double>(free);
    if (!large && !much) return true;
    const std::string size = std::string(maker) + " makes about " + meiGrouped(meiRounded(elements)) +
                             " elements and " + meiGrouped(meiRounded(nodes)) + " nodes, which take about " +
                             meiGrouped(meiRounded(std::ceil(bytes / kMiB))) + " MB of memory";
    std::string text;
    if (free < 0)
        text = size + ".  " + verb + "?";
    else if (bytes > static_cast<double>(free))
        text = size + ", more than the " + meiGrouped(std::floor(static_cast<double>(free) / kMiB)) +
               " MB that are free.  " + verb + " anyway?";
    else
        text = size + " (" + meiGrouped(std::floor(static_cast<double>(free) / kMiB)) + " MB are free).  " + verb + "?";
    unsigned char answer = 0;
    gnInquiry(mkWarning, text.c_str(), &answer);
    return answer != 0;
}
