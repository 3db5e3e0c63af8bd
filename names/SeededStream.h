// The draws of a seeded run. This definition is a promise to users: the same
// seed gives the same names, byte for byte, on every platform and in every
// later version, so it rests only on what the C++ standard specifies exactly.
//
//   engine:  std::mt19937_64 constructed from the 64-bit seed itself
//            (no seed sequence);
//   draw:    the engine's next 64-bit output shifted right by 33 bits, an
//            integer from 0 to 2^31 - 1, like the window's draws;
//   choice:  among n entries, the draw modulo n.
//
// One stream serves the whole run: names are drawn one after another, with
// no reseeding between them.
//
// The engine's outputs are made here a block of 312 at a time, the way the
// standard defines the engine (its state is 312 words, renewed all at once);
// loops over a whole block vectorise, where the library's engine, asked one
// output at a time, costs several times more. The stream test holds this to
// std::mt19937_64 output for output.
#pragma once

#include "RandomSource.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// A loop over a whole block, vectorised four outputs a step where vectors
// are WebAssembly's 128 bits: the tempered draws of four are packed into one
// store by one shuffle, where the compiler's own choice of two a step packs
// and stores each pair apart. The one loop kind a clang pragma tunes; other
// targets keep the compiler's choice.
#if defined(__clang__) && defined(__wasm_simd128__)
#define KARVELUNE_BLOCK_LOOP _Pragma("clang loop vectorize_width(4) interleave_count(1)")
#else
#define KARVELUNE_BLOCK_LOOP
#endif

namespace Names {

class SeededStream final {
    static constexpr std::size_t N = 312, M = 156;

  public:
    // The most draws a name may carry over from one block to the next
    // (Cursor::Renew): they are kept just before the next block.
    static constexpr std::size_t Carry = 64;

    explicit SeededStream(std::uint64_t seed) {
        state_[0] = seed;
        for (std::size_t i = 1; i < N; ++i)
            state_[i] = 6364136223846793005u * (state_[i - 1] ^ state_[i - 1] >> 62) + i;
    }

    std::uint32_t Next() {
        if (next_ == Carry + N) [[unlikely]]
            Refill();
        return draws_[next_++];
    }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }

    // The stream's place as a local, for the draws of one name: it stays in
    // a register while the name's bytes are stored, where the stream's own
    // would be stored and loaded again around each of them. The stream goes
    // on from where the cursor ends.
    class Cursor {
      public:
        explicit Cursor(SeededStream& stream)
            : stream_(stream), at_(stream.draws_.data() + stream.next_) {}
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        ~Cursor() { stream_.next_ = static_cast<std::size_t>(at_ - stream_.draws_.data()); }

        std::uint32_t Next() {
            if (at_ == End()) [[unlikely]] {
                stream_.Refill();
                at_ = stream_.draws_.data() + Carry;
            }
            return *at_++;
        }
        std::uint32_t Below(std::uint32_t n) { return Modulo(Next(), n); }

        // The draws left in the block, and the next of them (when there is
        // one), with no check for the block's end.
        std::size_t Left() const { return static_cast<std::size_t>(End() - at_); }
        std::uint32_t Take() { return *at_++; }
        // The next block, after the draws left in this one (fewer than
        // Carry), which come first.
        void Renew() {
            std::uint32_t* first = stream_.draws_.data() + (Carry - Left());
            std::copy(at_, End(), first);
            stream_.Refill();
            at_ = first;
        }

      private:
        const std::uint32_t* End() const { return stream_.draws_.data() + Carry + N; }

        SeededStream& stream_;
        const std::uint32_t* at_;
    };

    // A cursor's draws that are known to be left in its block (Left()):
    // drawn with no check, so that a name's loops make no call.
    class Taken {
      public:
        explicit Taken(Cursor& cursor) : cursor_(cursor) {}
        std::uint32_t Below(std::uint32_t n) { return Modulo(cursor_.Take(), n); }

      private:
        Cursor& cursor_;
    };

  private:
    // A draw modulo n. For an n known where it is inlined (a list's size), a
    // multiplication and a shift, as a draw has 31 bits: floor(draw / n) is
    // (draw * m) >> k in 64 bits, with k = 31 + ceil(log2 n) and
    // m = ceil(2^k / n); WebAssembly's engine would make it a 32-bit
    // multiplication into two fixed registers.
    static std::uint32_t Modulo(std::uint32_t draw, std::uint32_t n) {
        if (!__builtin_constant_p(n))
            return draw % n;
        std::uint32_t bits = 0;
        while ((std::uint64_t{1} << bits) < n)
            ++bits;
        const std::uint32_t k = 31 + bits;
        const std::uint64_t m = ((std::uint64_t{1} << k) + n - 1) / n;
        const auto quotient = static_cast<std::uint32_t>((draw * m) >> k);
        return draw - quotient * n;
    }

    static std::uint64_t Twist(std::uint64_t word, std::uint64_t nextWord, std::uint64_t farWord) {
        const std::uint64_t y = (word & ~std::uint64_t{0x7FFF'FFFF}) | (nextWord & 0x7FFF'FFFF);
        // The row is added when the lowest bit is set: a mask, where a
        // multiplication by that bit would be emulated in SSE2 (x86-64's
        // baseline has no 64-bit vector multiply).
        return farWord ^ (y >> 1) ^ ((std::uint64_t{0} - (y & 1)) & 0xB502'6F5A'A966'19E9u);
    }

    // The engine's next 312 outputs, as draws, in the block after Carry.
    void Refill() {
        std::size_t i = 0;
        KARVELUNE_BLOCK_LOOP
        for (; i < N - M; ++i)
            state_[i] = Twist(state_[i], state_[i + 1], state_[i + M]);
        KARVELUNE_BLOCK_LOOP
        for (; i < N - 1; ++i)
            state_[i] = Twist(state_[i], state_[i + 1], state_[i + M - N]);
        state_[N - 1] = Twist(state_[N - 1], state_[0], state_[M - 1]);
        std::uint32_t* block = draws_.data() + Carry;
        KARVELUNE_BLOCK_LOOP
        for (i = 0; i < N; ++i) {
            std::uint64_t z = state_[i];
            z ^= (z >> 29) & 0x5555'5555'5555'5555u;
            z ^= (z << 17) & 0x71D6'7FFF'EDA6'0000u;
            z ^= (z << 37) & 0xFFF7'EEE0'0000'0000u;
            z ^= z >> 43;
            block[i] = static_cast<std::uint32_t>(z >> 33);
        }
        next_ = Carry;
    }

    std::array<std::uint64_t, N> state_;
    std::array<std::uint32_t, Carry + N> draws_{};
    std::size_t next_ = Carry + N;
};

// The seeded stream as the window's composer's source: the reseed of every
// press does nothing, so a press with seed S draws what
// `karvelune-names --seed S --count 1` draws, and presses follow one another
// as the command line's names do.
class SeededSource final : public RandomSource {
  public:
    explicit SeededSource(std::uint64_t seed) : stream_(seed) {}
    void Reseed() override {}
    std::uint32_t Next() override { return stream_.Next(); }

  private:
    SeededStream stream_;
};

} // namespace Names
