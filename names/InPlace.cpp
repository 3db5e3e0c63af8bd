// NameStream's records of the name alone, drawn in place. A file of its own:
// the drawing loop, inlined whole into it, would otherwise take the
// compiler's inlining budget from the writers around it.
#include "Run.h"

#include <cstring>

namespace Names {

template <bool Rude, bool Taken>
char* NameStream::WriteFramed(char* at, const char* last, const RecordFrame& frame) {
    // Locals, where the names' bytes cannot alias them.
    const InPlaceDraw draw = *inPlace_;
    const RecordFrame around = frame;
    SeededStream::Cursor random(stream_);
    std::uint64_t left = plan_.count - done_;
    // Each side of the name is copied as a whole block.
    const auto write = [&](auto& draws) __attribute__((always_inline)) {
        std::memcpy(at, around.before.data(), RecordFrame::Room);
        at = draw.Draw<Rude>(draws, at + around.beforeSize);
        std::memcpy(at, around.after.data(), RecordFrame::Room);
        at += around.afterSize;
    };
    if constexpr (Taken) {
        // The names whose draws are all left in the block, with no check
        // for its end (and no call) inside a name; then the next block.
        SeededStream::Taken taken(random);
        while (left > 0 && at <= last) {
            if (random.Left() < draw.draws)
                random.Renew();
            for (std::size_t names = random.Left() / draw.draws;
                 names > 0 && left > 0 && at <= last; --names, --left)
                write(taken);
        }
    } else {
        for (; left > 0 && at <= last; --left)
            write(random);
    }
    done_ = plan_.count - left;
    return at;
}

std::size_t NameStream::WriteFramed(char* out, std::size_t size, const RecordFrame& frame) {
    const std::size_t room = RecordFrame::Room + inPlace_->room + RecordFrame::Room;
    if (size < room)
        return 0;
    const char* last = out + (size - room);
    // The option chosen once for all the names, not once a word.
    const bool taken = inPlace_->draws <= SeededStream::Carry;
    const char* end = inPlace_->rude ? (taken ? WriteFramed<true, true>(out, last, frame)
                                              : WriteFramed<true, false>(out, last, frame))
                                     : (taken ? WriteFramed<false, true>(out, last, frame)
                                              : WriteFramed<false, false>(out, last, frame));
    return static_cast<std::size_t>(end - out);
}

} // namespace Names
