#pragma once
// Which entries of a pool are free, by index: marking and finding the lowest free one take a few
// word operations each (one 64-bit word per 64 entries, and a word of summary bits per 64 words
// above it), however large the pool.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Sorvo {

class FreeSlots {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Slots beyond the old size start not free.
    void Resize(size_t slots) {
        size_t words = (slots + 63) / 64;
        if (!levels_.empty() && levels_[0].size() == words) return;
        if (levels_.empty()) levels_.emplace_back();
        levels_[0].resize(words, 0);
        for (size_t i = slots; i < words * 64; ++i) levels_[0][i / 64] &= ~Bit(i);
        levels_.resize(1);
        while (levels_.back().size() > 1) {  // summaries up to a single word
            const std::vector<uint64_t>& below = levels_.back();
            std::vector<uint64_t> above((below.size() + 63) / 64, 0);
            for (size_t w = 0; w < below.size(); ++w)
                if (below[w]) above[w / 64] |= Bit(w);
            levels_.push_back(std::move(above));
        }
    }

    void Set(size_t slot, bool free) {
        size_t i = slot;
        for (std::vector<uint64_t>& level : levels_) {
            uint64_t& word = level[i / 64];
            const bool wasEmpty = word == 0;
            if (free)
                word |= Bit(i);
            else
                word &= ~Bit(i);
            // A summary bit changes only when its word turns empty or stops being empty.
            if (wasEmpty == (word == 0)) return;
            i /= 64;
        }
    }

    size_t Lowest() const {
        if (levels_.empty() || levels_.back().empty() || levels_.back()[0] == 0) return npos;
        size_t i = 0;
        for (size_t k = levels_.size(); k-- > 0;)
            i = i * 64 + static_cast<size_t>(std::countr_zero(levels_[k][i]));
        return i;
    }

    void Clear() { levels_.clear(); }

private:
    static uint64_t Bit(size_t i) { return uint64_t{1} << (i % 64); }

    std::vector<std::vector<uint64_t>> levels_;  // [0]: one bit per slot; above: per word below
};

}  // namespace Sorvo
