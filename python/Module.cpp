// The Python module `karvelune` (its compiled part, karvelune._karvelune):
// names() and stream() over the C library's public interface (karvelune.h),
// on CPython's stable ABI (3.9 and later: one build for every version).
//
// The keywords are the rows of the library's table of settings, read when
// the module is loaded (karvelune_setting_next): their names, types, ranges,
// defaults and descriptions, which the docstrings list, so that a setting
// added to the table is a keyword at once. A value is checked here and
// refused in Python's words (a keyword's name, a range in Python's terms);
// the settings as a whole are refused by the library, in its words. No C++
// exception crosses into the interpreter: every one is caught here.
#define PY_SSIZE_T_CLEAN
#ifndef Py_LIMITED_API
#define Py_LIMITED_API 0x03090000
#endif
#include <Python.h>

#include "karvelune.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The setting whose value is the number of names, as the signature of
// names() and stream() calls their one parameter that may also be given by
// position (names(3)); the first keyword, wherever the table has it. A
// table without it would give functions with keywords alone.
constexpr std::string_view CountSetting = "count";

// names() draws up to this many names at a time, without the interpreter's
// lock, and checks for a signal (Ctrl-C) between two batches; a batch also
// ends after BatchTime, so that a slow search for rare names stays
// interruptible.
constexpr std::size_t NamesBatch = 16384;
constexpr auto BatchTime = std::chrono::milliseconds(20);
// A stream draws one name, then two, and so on up to this many at a time:
// its memory stays small, and a stream read for a few names draws no more.
constexpr std::size_t StreamBatch = 1024;
// Smaller batches are drawn with the lock held: releasing it would cost
// more than it lets other threads do.
constexpr std::size_t LockFreeBatch = 256;

// One keyword: its row of the table, its name as a str and its default (a
// number, a bool, or None for an optional setting).
struct Keyword {
    const karvelune_setting* setting;
    PyObject* name;     // owned by the module for good
    PyObject* fallback; // owned by the module for good
};

std::vector<Keyword> Keywords;    // the count first, then the table's order
bool CountFirst = false;          // whether Keywords starts with the count
PyObject* KeywordIndex = nullptr; // {name: index in Keywords}
PyTypeObject* NameType = nullptr;
PyTypeObject* StreamType = nullptr;
PyObject* NamesType = nullptr; // the list subclass names() returns
PyObject* SeedName = nullptr;  // "seed", the attribute of a Names list
// The least memory a listed name takes: a str with no character, and the
// list's pointer to it.
std::uint64_t LeastNameBytes = 0;

PyStructSequence_Field NameFields[] = {
    {"name", "the name"},
    {"french", "its word-by-word French rendering (the window's line, its spaces kept: a\n"
               "trailing one, two before a complement), or None unless translate was asked"},
    {"letters", "its letter count: characters, spaces included"},
    {nullptr, nullptr},
};
PyStructSequence_Desc NameDesc = {
    "karvelune.Name",
    "Name(name, french, letters): one made-up name, with its French rendering (None\n"
    "unless translate was asked) and its letter count (characters, spaces included).",
    NameFields, 3};

// A bound of a range, as Python would write it.
std::string Shown(std::uint64_t value) {
    if (value == std::numeric_limits<std::uint64_t>::max())
        return "2**64 - 1";
    if (value == static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return "2**63 - 1";
    return std::to_string(value);
}

std::string Shown(std::int64_t value) {
    if (value == std::numeric_limits<std::int64_t>::min())
        return "-2**63";
    if (value < 0)
        return "-" + Shown(static_cast<std::uint64_t>(-value));
    return Shown(static_cast<std::uint64_t>(value));
}

// A str's text (the stable ABI of 3.9 reads it through a bytes object);
// false with an exception set.
bool Utf8(PyObject* text, std::string& out) {
    PyObject* bytes = text != nullptr ? PyUnicode_AsUTF8String(text) : nullptr;
    const char* data = bytes != nullptr ? PyBytes_AsString(bytes) : nullptr;
    if (data != nullptr)
        out.assign(data, static_cast<std::size_t>(PyBytes_Size(bytes)));
    Py_XDECREF(bytes);
    return data != nullptr;
}

// A value as Python shows it (repr), or a description for an int too long to
// be written.
std::string Repr(PyObject* value) {
    PyObject* text = PyObject_Repr(value);
    std::string shown;
    const bool written = Utf8(text, shown);
    Py_XDECREF(text);
    if (!written) {
        PyErr_Clear();
        return "an int of more digits than Python writes";
    }
    return shown;
}

// The name of a value's type ("float"), for a TypeError.
std::string TypeName(PyObject* value) {
    PyObject* type = PyObject_Type(value);
    PyObject* text = type != nullptr ? PyObject_GetAttrString(type, "__name__") : nullptr;
    std::string name;
    if (!Utf8(text, name)) {
        PyErr_Clear();
        name = "?";
    }
    Py_XDECREF(text);
    Py_XDECREF(type);
    return name;
}

// Sets `error` (a Python exception) for a failure of the library, by its
// code, with the library's text.
void RaiseLibrary(int code, const char* text) {
    switch (code) {
    case KARVELUNE_E_MEMORY:
        PyErr_SetString(PyExc_MemoryError, text);
        break;
    case KARVELUNE_E_ARGUMENT:
    case KARVELUNE_E_UNKNOWN_SETTING:
    case KARVELUNE_E_INTERNAL:
        PyErr_SetString(PyExc_RuntimeError, text);
        break;
    default: // a bad value, settings that give no names
        PyErr_SetString(PyExc_ValueError, text);
    }
}

// Runs `work` (which calls no Python) without the interpreter's lock, so
// that other threads run meanwhile.
template <class Work> auto Unlocked(Work work) noexcept {
    PyThreadState* state = PyEval_SaveThread();
    auto result = work();
    PyEval_RestoreThread(state);
    return result;
}

struct ConfigFree {
    void operator()(karvelune_config* config) const { karvelune_config_free(config); }
};
using Config = std::unique_ptr<karvelune_config, ConfigFree>;

// Whether a setting is a word count of a group: then it takes any int, one
// beyond 64 bits meaning what the nearest end does (over the word limit, or
// none of those words).
bool IsWordCount(const karvelune_setting& setting) {
    return (setting.flags & KARVELUNE_SETTING_WORDS) != 0 && setting.type == KARVELUNE_TYPE_INT;
}

// Whether a flag adds a field to each name: then the names come as Name
// records rather than str.
bool AddsField(const karvelune_setting& setting) {
    return (setting.flags & KARVELUNE_SETTING_FIELD) != 0 && setting.type == KARVELUNE_TYPE_BOOL;
}

// A whole-number setting's range: "from 0 to 18446744073709551615".
std::string RangeOf(const karvelune_setting& setting) {
    return setting.type == KARVELUNE_TYPE_UINT
               ? "from " + Shown(setting.uleast) + " to " + Shown(setting.umost)
               : "from " + Shown(setting.least) + " to " + Shown(setting.most);
}

// Whether a value is a truth value, which Python (and numpy) would also take
// as the integer 0 or 1: a bool, or numpy's bool (numpy.bool_, named
// numpy.bool from numpy 2 on), told by its type's name so that numpy need
// not be loaded.
bool IsTruthValue(PyObject* value) {
    if (PyBool_Check(value))
        return true;
    PyObject* type = PyObject_Type(value);
    PyObject* module = type != nullptr ? PyObject_GetAttrString(type, "__module__") : nullptr;
    PyObject* name = module != nullptr ? PyObject_GetAttrString(type, "__name__") : nullptr;
    std::string moduleText, nameText;
    const bool read = name != nullptr && PyUnicode_Check(module) && PyUnicode_Check(name) &&
                      Utf8(module, moduleText) && Utf8(name, nameText);
    Py_XDECREF(name);
    Py_XDECREF(module);
    Py_XDECREF(type);
    PyErr_Clear();
    return read && moduleText == "numpy" && (nameText == "bool_" || nameText == "bool");
}

// Sets one keyword's value in the config, or raises: TypeError for a value
// of the wrong type, ValueError for one out of range.
bool Apply(const char* function, const Keyword& keyword, PyObject* value,
           karvelune_config* config) {
    const karvelune_setting& setting = *keyword.setting;
    const bool optional = (setting.flags & KARVELUNE_SETTING_OPTIONAL) != 0;
    int code = KARVELUNE_OK;
    if (setting.type == KARVELUNE_TYPE_BOOL) {
        if (!PyBool_Check(value)) {
            PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be True or False, not %s",
                         function, setting.name, TypeName(value).c_str());
            return false;
        }
        code = karvelune_config_set_int(config, setting.name, value == Py_True ? 1 : 0);
    } else if (value == Py_None && optional) {
        code = karvelune_config_reset(config, setting.name);
    } else {
        // A bool is an int to Python, but True is no count.
        if (IsTruthValue(value) || !PyIndex_Check(value)) {
            PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be int%s, not %s", function,
                         setting.name, optional ? " or None" : "", TypeName(value).c_str());
            return false;
        }
        PyObject* number = PyNumber_Index(value); // numpy's integers too
        if (number == nullptr)
            return false;
        const auto refuse = [&] {
            const std::string shown = Repr(number);
            PyErr_Format(PyExc_ValueError, "%s must be %s, not %s", setting.name,
                         RangeOf(setting).c_str(), shown.c_str());
            Py_DECREF(number);
            return false;
        };
        if (setting.type == KARVELUNE_TYPE_UINT) {
            const unsigned long long bits = PyLong_AsUnsignedLongLong(number);
            if (bits == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
                if (!PyErr_ExceptionMatches(PyExc_OverflowError)) {
                    Py_DECREF(number);
                    return false;
                }
                PyErr_Clear();
                return refuse();
            }
            code = karvelune_config_set_uint(config, setting.name, bits);
        } else {
            int overflow = 0;
            long long bits = PyLong_AsLongLongAndOverflow(number, &overflow);
            if (bits == -1 && PyErr_Occurred()) {
                Py_DECREF(number);
                return false;
            }
            if (overflow != 0) {
                if (!IsWordCount(setting))
                    return refuse();
                bits = overflow > 0 ? std::numeric_limits<long long>::max()
                                    : std::numeric_limits<long long>::min();
            }
            code = karvelune_config_set_int(config, setting.name, bits);
        }
        if (code == KARVELUNE_E_RANGE)
            return refuse();
        Py_DECREF(number);
    }
    if (code != KARVELUNE_OK) {
        RaiseLibrary(code, karvelune_config_error(config));
        return false;
    }
    return true;
}

// The settings of one call, as a config: the count by position or keyword,
// the others by keyword; a setting not given keeps the table's default.
Config ReadArguments(const char* function, PyObject* args, PyObject* kwargs) {
    const Py_ssize_t positional = PyTuple_Size(args);
    if (positional > (CountFirst ? 1 : 0)) {
        PyErr_Format(PyExc_TypeError, "%s() takes at most %d positional argument%s (%zd given)",
                     function, CountFirst ? 1 : 0, CountFirst ? "" : "s", positional);
        return nullptr;
    }
    // Each value held for the call: an __index__ of the caller's may empty
    // the dict of keywords while another value is read.
    struct Values : std::vector<PyObject*> {
        using std::vector<PyObject*>::vector;
        ~Values() {
            for (PyObject* value : *this)
                Py_XDECREF(value);
        }
    } values(Keywords.size(), nullptr);
    if (positional == 1) {
        values[0] = PyTuple_GetItem(args, 0); // the count
        Py_XINCREF(values[0]);
    }
    if (kwargs != nullptr) {
        PyObject *key = nullptr, *value = nullptr;
        Py_ssize_t at = 0;
        while (PyDict_Next(kwargs, &at, &key, &value)) {
            PyObject* index = PyDict_GetItemWithError(KeywordIndex, key);
            if (index == nullptr) {
                if (PyErr_Occurred())
                    return nullptr;
                PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'",
                             function, key);
                return nullptr;
            }
            const auto i = static_cast<std::size_t>(PyLong_AsSsize_t(index));
            if (values[i] != nullptr) {
                PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'",
                             function, key);
                return nullptr;
            }
            Py_INCREF(value);
            values[i] = value;
        }
    }
    Config config(karvelune_config_new());
    if (!config) {
        PyErr_NoMemory();
        return nullptr;
    }
    // In the table's order: the first fault is the first setting's.
    for (std::size_t i = 0; i < Keywords.size(); ++i) {
        if (values[i] != nullptr && !Apply(function, Keywords[i], values[i], config.get()))
            return nullptr;
    }
    return config;
}

// Whether the names of the config come as Name records: a flag that adds a
// field is on. (A name's French rendering is there when the library gives
// it one.)
bool AsRecords(const karvelune_config* config) {
    return std::any_of(Keywords.begin(), Keywords.end(), [&](const Keyword& keyword) {
        std::int64_t value = 0;
        return AddsField(*keyword.setting) &&
               karvelune_config_get_int(config, keyword.setting->name, &value) == KARVELUNE_OK &&
               value != 0;
    });
}

struct StreamClose {
    void operator()(karvelune_stream* stream) const { karvelune_close(stream); }
};
using Stream = std::unique_ptr<karvelune_stream, StreamClose>;

// Opens the config's stream, without the interpreter's lock (counting the
// names of a letter range takes a moment), or raises the library's refusal.
Stream Open(karvelune_config* config) {
    karvelune_stream* stream = Unlocked([&]() noexcept { return karvelune_config_open(config); });
    if (stream == nullptr)
        RaiseLibrary(karvelune_config_code(config), karvelune_config_error(config));
    return Stream(stream);
}

// Names drawn from a stream and kept until their objects are made: their
// bytes one after the other, each name's French rendering after it.
class Batch {
  public:
    Batch(karvelune_stream* stream, bool records) : stream_(stream), records_(records) {}

    // Draws up to `most` names, for no longer than BatchTime when `timed`;
    // no Python call, so that it may run without the interpreter's lock.
    // False on a fault (the stream's, or memory), with no name kept:
    // Raise() tells it.
    bool Draw(std::size_t most, bool timed) noexcept {
        shortOfMemory_ = false;
        try {
            bytes_.clear();
            items_.clear();
            const auto end = std::chrono::steady_clock::now() + BatchTime;
            karvelune_name name;
            while (items_.size() < most) {
                const int got = karvelune_next(stream_, &name);
                if (got < 0) {
                    items_.clear(); // a fault: no name of the batch is handed out
                    return false;
                }
                if (got == 0) {
                    done_ = true;
                    break;
                }
                bytes_.append(name.name);
                const std::size_t nameEnd = bytes_.size();
                const bool french = records_ && name.french != nullptr;
                if (french)
                    bytes_.append(name.french);
                items_.push_back({nameEnd, bytes_.size(), name.letters, french});
                if (timed && items_.size() % 64 == 0 && std::chrono::steady_clock::now() > end)
                    break;
            }
            return true;
        } catch (...) { // memory, for the batch
            items_.clear();
            shortOfMemory_ = true;
            return false;
        }
    }

    // Draws, without the interpreter's lock when `unlocked`; false with a
    // Python exception set on a fault.
    bool DrawReleased(std::size_t most, bool unlocked) {
        const bool drawn =
            unlocked ? Unlocked([&]() noexcept { return Draw(most, true); }) : Draw(most, false);
        if (!drawn)
            Raise();
        return drawn;
    }

    void Raise() const {
        if (shortOfMemory_)
            PyErr_NoMemory();
        else
            RaiseLibrary(karvelune_error_code(stream_), karvelune_error(stream_));
    }

    std::size_t Size() const { return items_.size(); }
    bool Done() const { return done_; }

    // The i-th name of the batch: a str, or a Name record.
    PyObject* Make(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : items_[i - 1].frenchEnd;
        const Item& item = items_[i];
        PyObject* text = Decode(start, item.nameEnd);
        if (!records_ || text == nullptr)
            return text;
        PyObject* record = PyStructSequence_New(NameType);
        if (record == nullptr) {
            Py_DECREF(text);
            return nullptr;
        }
        PyStructSequence_SetItem(record, 0, text);
        PyObject* french = Py_None;
        if (item.french) {
            french = Decode(item.nameEnd, item.frenchEnd);
        } else {
            Py_INCREF(french);
        }
        PyObject* letters = PyLong_FromSize_t(item.letters);
        if (french == nullptr || letters == nullptr) {
            Py_XDECREF(french);
            Py_XDECREF(letters);
            Py_DECREF(record);
            return nullptr;
        }
        PyStructSequence_SetItem(record, 1, french);
        PyStructSequence_SetItem(record, 2, letters);
        return record;
    }

  private:
    struct Item {
        std::size_t nameEnd, frenchEnd, letters;
        bool french; // whether it has a French rendering
    };

    PyObject* Decode(std::size_t start, std::size_t end) const {
        return PyUnicode_DecodeUTF8(bytes_.data() + start, static_cast<Py_ssize_t>(end - start),
                                    "strict");
    }

    karvelune_stream* stream_;
    bool records_;
    bool done_ = false;
    bool shortOfMemory_ = false;
    std::string bytes_;
    std::vector<Item> items_;
};

// The physical memory of this machine, in bytes (0 when unknown).
std::uint64_t PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

// Refuses a list of `count` names that cannot be held: more items than a
// list may have, or more memory than the machine has.
bool RefuseUnlistable(std::uint64_t count) {
    const char* advice = "read the names one by one with karvelune.stream() instead";
    if (count > static_cast<std::uint64_t>(PY_SSIZE_T_MAX)) {
        PyErr_Format(PyExc_MemoryError,
                     "names(%llu): no list holds that many items (at most %zd); %s",
                     static_cast<unsigned long long>(count), PY_SSIZE_T_MAX, advice);
        return true;
    }
    const std::uint64_t memory = PhysicalMemory();
    if (memory != 0 && count > memory / LeastNameBytes) {
        constexpr double GiB = 1024.0 * 1024.0 * 1024.0;
        const double least = static_cast<double>(count) * static_cast<double>(LeastNameBytes);
        PyErr_Format(PyExc_MemoryError,
                     "names(%llu): a list of that many names takes at least %lld GiB, more than "
                     "the %lld GiB of memory of this machine; %s",
                     static_cast<unsigned long long>(count), static_cast<long long>(least / GiB),
                     static_cast<long long>(static_cast<double>(memory) / GiB), advice);
        return true;
    }
    return false;
}

PyObject* SeedOf(karvelune_stream* stream) {
    return PyLong_FromUnsignedLongLong(karvelune_seed(stream));
}

PyObject* Names(PyObject*, PyObject* args, PyObject* kwargs) {
    Config config = ReadArguments("names", args, kwargs);
    if (!config)
        return nullptr;
    std::uint64_t count = 0;
    karvelune_config_get_uint(config.get(), std::string(CountSetting).c_str(), &count);
    const bool records = AsRecords(config.get());
    Stream stream = Open(config.get());
    if (!stream)
        return nullptr;
    config.reset();
    if (RefuseUnlistable(count))
        return nullptr;
    PyObject* list = PyObject_CallObject(NamesType, nullptr);
    if (list == nullptr)
        return nullptr;
    PyObject* seed = SeedOf(stream.get());
    if (seed == nullptr || PyObject_SetAttr(list, SeedName, seed) < 0) {
        Py_XDECREF(seed);
        Py_DECREF(list);
        return nullptr;
    }
    Py_DECREF(seed);
    try {
        Batch batch(stream.get(), records);
        const bool unlocked = count >= LockFreeBatch;
        while (!batch.Done()) {
            if (!batch.DrawReleased(NamesBatch, unlocked) || PyErr_CheckSignals() < 0) {
                Py_DECREF(list); // frees every name made so far
                return nullptr;
            }
            for (std::size_t i = 0; i < batch.Size(); ++i) {
                PyObject* name = batch.Make(i);
                if (name == nullptr || PyList_Append(list, name) < 0) {
                    Py_XDECREF(name);
                    Py_DECREF(list);
                    return nullptr;
                }
                Py_DECREF(name);
            }
        }
    } catch (...) { // memory for the batch itself
        Py_DECREF(list);
        return PyErr_NoMemory();
    }
    return list;
}

// stream(): an iterator that draws its names a few at a time. One thread
// reads it at a time: another waits for its turn.
struct StreamObject {
    PyObject_HEAD karvelune_stream* stream; // null once read to its end
    Batch* batch;
    std::size_t next; // the next name of the batch to hand out
    std::size_t size; // how many the next batch draws
    std::uint64_t seed;
    PyThread_type_lock lock;
    unsigned long reader; // the thread reading it, or 0
};

PyObject* NewStream(PyObject*, PyObject* args, PyObject* kwargs) {
    Config config = ReadArguments("stream", args, kwargs);
    if (!config)
        return nullptr;
    const bool records = AsRecords(config.get());
    Stream stream = Open(config.get());
    if (!stream)
        return nullptr;
    auto* self = reinterpret_cast<StreamObject*>(PyType_GenericAlloc(StreamType, 0));
    if (self == nullptr)
        return nullptr;
    self->stream = nullptr;
    self->batch = nullptr;
    self->next = 0;
    self->size = 1;
    self->seed = karvelune_seed(stream.get());
    self->reader = 0;
    self->lock = PyThread_allocate_lock();
    if (self->lock == nullptr) {
        Py_DECREF(self);
        return PyErr_NoMemory();
    }
    try {
        self->batch = new Batch(stream.get(), records);
    } catch (...) {
        Py_DECREF(self);
        return PyErr_NoMemory();
    }
    self->stream = stream.release();
    return reinterpret_cast<PyObject*>(self);
}

PyObject* StreamNotMade(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError,
                    "cannot create 'karvelune.Stream' instances: karvelune.stream() opens one");
    return nullptr;
}

void StreamDealloc(PyObject* object) {
    auto* self = reinterpret_cast<StreamObject*>(object);
    PyTypeObject* type = Py_TYPE(object);
    delete self->batch;
    karvelune_close(self->stream);
    if (self->lock != nullptr)
        PyThread_free_lock(self->lock);
    auto* release = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
    release(object);
    Py_DECREF(type); // a heap type: each of its objects holds it
}

// The next name, with the stream's lock held.
PyObject* NextLocked(StreamObject* self) {
    if (self->stream == nullptr)
        return nullptr; // read to its end: StopIteration
    if (self->next == self->batch->Size()) {
        if (self->batch->Done()) {
            delete self->batch; // free what the stream remembered
            self->batch = nullptr;
            karvelune_close(self->stream);
            self->stream = nullptr;
            return nullptr;
        }
        self->next = 0;
        // Ctrl-C stops a reader that never returns to Python between two
        // names (set(), list() or sorted() of a stream).
        if (PyErr_CheckSignals() < 0)
            return nullptr;
        if (!self->batch->DrawReleased(self->size, self->size >= LockFreeBatch))
            return nullptr; // with no name in the batch: the next call draws again
        self->size = std::min(self->size * 2, StreamBatch);
        if (self->batch->Size() == 0)
            return NextLocked(self);
    }
    return self->batch->Make(self->next++);
}

PyObject* StreamNext(PyObject* object) {
    auto* self = reinterpret_cast<StreamObject*>(object);
    const unsigned long thread = PyThread_get_thread_ident();
    if (self->reader == thread) {
        // Called again from within a read, by code that ran in the middle
        // of it (a finalizer): waiting for its turn would wait for ever.
        PyErr_SetString(PyExc_RuntimeError, "karvelune.Stream read again while being read");
        return nullptr;
    }
    if (PyThread_acquire_lock(self->lock, NOWAIT_LOCK) == 0)
        Unlocked([&]() noexcept { return PyThread_acquire_lock(self->lock, WAIT_LOCK); });
    self->reader = thread;
    PyObject* name = NextLocked(self);
    self->reader = 0;
    PyThread_release_lock(self->lock);
    return name;
}

PyObject* StreamSeed(PyObject* object, void*) {
    return PyLong_FromUnsignedLongLong(reinterpret_cast<StreamObject*>(object)->seed);
}

PyGetSetDef StreamGetSet[] = {
    {"seed", StreamSeed, nullptr, "the seed the stream draws from", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot StreamSlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(StreamNotMade)},
    {Py_tp_dealloc, reinterpret_cast<void*>(StreamDealloc)},
    {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
    {Py_tp_iternext, reinterpret_cast<void*>(StreamNext)},
    {Py_tp_getset, StreamGetSet},
    {Py_tp_doc, const_cast<char*>("A lazy stream of names, as stream() opens it: an iterator that\n"
                                  "one thread reads at a time; its seed is .seed.")},
    {0, nullptr},
};
PyType_Spec StreamSpec = {"karvelune.Stream", sizeof(StreamObject), 0, Py_TPFLAGS_DEFAULT,
                          StreamSlots};

// A setting's values, in Python's terms.
std::string KindOf(const karvelune_setting& setting) {
    const bool optional = (setting.flags & KARVELUNE_SETTING_OPTIONAL) != 0;
    std::string kind;
    switch (setting.type) {
    case KARVELUNE_TYPE_BOOL:
        return "True or False";
    case KARVELUNE_TYPE_UINT:
    case KARVELUNE_TYPE_INT:
        kind = IsWordCount(setting) ? "any int; zero or less leaves them out"
                                    : "an int " + RangeOf(setting);
        break;
    }
    return optional ? kind + ", or None" : kind;
}

// `text` after `lead`, cut into lines of at most 79 characters at its
// spaces, each line after the first indented by six.
std::string Wrapped(std::string_view lead, std::string_view text) {
    constexpr std::size_t Width = 79;
    std::string out, line(lead);
    bool fresh = true; // nothing on the line but its indent
    while (!text.empty()) {
        const std::size_t space = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(std::min(space + 1, text.size()));
        if (!fresh && line.size() + 1 + word.size() > Width) {
            out += line + "\n";
            line.assign(6, ' ');
            fresh = true;
        }
        if (!fresh)
            line += ' ';
        line += word;
        fresh = false;
    }
    return out + line + "\n";
}

// The signature and the help of names() and stream(), from the table.
std::string Signature(std::string_view function) {
    std::string text = std::string(function) + "(";
    for (std::size_t i = 0; i < Keywords.size(); ++i) {
        const Keyword& keyword = Keywords[i];
        // Only the count, first, may come by position.
        const bool keywordsFrom = i == (CountFirst ? 1 : 0);
        text += std::string(i == 0 ? "" : ", ") + (keywordsFrom ? "*, " : "") +
                keyword.setting->name + "=" + Repr(keyword.fallback);
    }
    return text + ")\n--\n\n";
}

std::string KeywordHelp() {
    std::string text = "The settings, each with its default:\n";
    for (const Keyword& keyword : Keywords) {
        const karvelune_setting& setting = *keyword.setting;
        text += Wrapped("  ", std::string(setting.name) + "=" + Repr(keyword.fallback) + ": " +
                                  setting.description + " (" + KindOf(setting) + ")");
    }
    return text;
}

std::string NamesDoc, StreamDoc;

// The table of settings, for the type stubs: (name, kind, optional,
// default, description) for each, in order, where kind is "int", "uint" or
// "bool".
PyObject* Settings(PyObject*, PyObject*) {
    PyObject* table = PyTuple_New(static_cast<Py_ssize_t>(Keywords.size()));
    for (std::size_t i = 0; table != nullptr && i < Keywords.size(); ++i) {
        const karvelune_setting& setting = *Keywords[i].setting;
        const char* kind = setting.type == KARVELUNE_TYPE_BOOL   ? "bool"
                           : setting.type == KARVELUNE_TYPE_UINT ? "uint"
                                                                 : "int";
        PyObject* row =
            Py_BuildValue("(OsOOs)", Keywords[i].name, kind,
                          (setting.flags & KARVELUNE_SETTING_OPTIONAL) != 0 ? Py_True : Py_False,
                          Keywords[i].fallback, setting.description);
        if (row == nullptr || PyTuple_SetItem(table, static_cast<Py_ssize_t>(i), row) < 0)
            Py_CLEAR(table);
    }
    return table;
}

PyObject* RecordFlagNames(PyObject*, PyObject*) {
    PyObject* flags = PyList_New(0);
    for (const Keyword& keyword : Keywords) {
        if (flags != nullptr && AddsField(*keyword.setting) &&
            PyList_Append(flags, keyword.name) < 0)
            Py_CLEAR(flags);
    }
    return flags;
}

PyObject* PositionalName(PyObject*, PyObject*) {
    PyObject* name = CountFirst ? Keywords.front().name : Py_None;
    Py_INCREF(name);
    return name;
}

PyMethodDef Methods[] = {
    {"names", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Names)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"stream", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(NewStream)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"_settings", Settings, METH_NOARGS,
     "The settings as (name, kind, optional, default, description), in the table's order."},
    {"_record_flags", RecordFlagNames, METH_NOARGS,
     "The flags that make the names come as Name records rather than str."},
    {"_positional", PositionalName, METH_NOARGS,
     "The one parameter that may come by position, or None."},
    {nullptr, nullptr, 0, nullptr},
};

// The keywords, from the library's table; false with an exception set.
bool ReadTable() {
    KeywordIndex = PyDict_New();
    SeedName = PyUnicode_InternFromString("seed");
    if (KeywordIndex == nullptr || SeedName == nullptr)
        return false;
    for (const karvelune_setting* setting = karvelune_setting_next(nullptr); setting != nullptr;
         setting = karvelune_setting_next(setting)) {
        Keyword keyword{setting, PyUnicode_InternFromString(setting->name), nullptr};
        if ((setting->flags & KARVELUNE_SETTING_OPTIONAL) != 0) {
            keyword.fallback = Py_None;
            Py_INCREF(Py_None);
        } else if (setting->type == KARVELUNE_TYPE_BOOL) {
            keyword.fallback = PyBool_FromLong(static_cast<long>(setting->fallback));
        } else if (setting->type == KARVELUNE_TYPE_UINT) {
            keyword.fallback = PyLong_FromUnsignedLongLong(setting->ufallback);
        } else {
            keyword.fallback = PyLong_FromLongLong(setting->fallback);
        }
        Keywords.push_back(keyword); // (owned by the module from here on)
        if (keyword.name == nullptr || keyword.fallback == nullptr)
            return false;
    }
    // The count first, as the one positional parameter, the others in the
    // table's order.
    const auto count = std::find_if(Keywords.begin(), Keywords.end(), [](const Keyword& keyword) {
        return keyword.setting->name == CountSetting;
    });
    CountFirst = count != Keywords.end();
    if (CountFirst)
        std::rotate(Keywords.begin(), count, count + 1);
    for (std::size_t i = 0; i < Keywords.size(); ++i) {
        PyObject* index = PyLong_FromSize_t(i);
        const int set =
            index != nullptr ? PyDict_SetItem(KeywordIndex, Keywords[i].name, index) : -1;
        Py_XDECREF(index);
        if (set < 0)
            return false;
    }
    // The flags that make records, as the docstrings say them.
    std::string recordFlags;
    for (const Keyword& keyword : Keywords) {
        if (AddsField(*keyword.setting))
            recordFlags += (recordFlags.empty() ? "" : " or ") + std::string(keyword.setting->name);
    }
    const std::string keywordHelp = KeywordHelp();
    NamesDoc = Signature("names") +
               "Made-up village names, as a list: karvelune.Names, a list whose .seed is the\n"
               "seed they were drawn from. Each is a str, or a Name record (name, french,\n"
               "letters) when " +
               recordFlags +
               " is True. A setting not given takes its\n"
               "default: names() gives one name, from a fresh seed. The same settings and seed\n"
               "give the same names as `karvelune-names --seed`, in every later version too.\n"
               "\n"
               "Raises ValueError for a value out of range and for settings that give no\n"
               "names, TypeError for a value of the wrong type or an unknown keyword, and\n"
               "MemoryError for more names than a list can hold (stream() draws any number).\n"
               "Ctrl-C stops it (KeyboardInterrupt).\n\n" +
               keywordHelp;
    StreamDoc = Signature("stream") +
                "The same names as names(), drawn as they are read: a lazy iterator\n"
                "(karvelune.Stream) whose memory stays flat for any count, and whose .seed is\n"
                "the seed it draws from. A setting not given takes its default: stream()\n"
                "gives one name; stream(2**64 - 1) goes on for as long as it is read. Threads\n"
                "may share a stream: they take turns, and each name goes to one of them.\n"
                "Raises as names() does.\n\n" +
                keywordHelp;
    Methods[0].ml_doc = NamesDoc.c_str();
    Methods[1].ml_doc = StreamDoc.c_str();
    return true;
}

// karvelune.Names: a list, and the seed its names were drawn from.
bool MakeNamesType() {
    PyObject* namespace_ = Py_BuildValue(
        "{s:(s),s:s,s:s}", "__slots__", "seed", "__module__", "karvelune", "__doc__",
        "A list of names, as names() gives it, and .seed: the seed they were drawn from.");
    if (namespace_ == nullptr)
        return false;
    NamesType = PyObject_CallFunction(reinterpret_cast<PyObject*>(&PyType_Type), "s(O)O", "Names",
                                      reinterpret_cast<PyObject*>(&PyList_Type), namespace_);
    Py_DECREF(namespace_);
    return NamesType != nullptr;
}

// The least memory a name of a list takes: an empty str's, and a pointer.
bool MeasureNames() {
    PyObject* empty = PyUnicode_FromStringAndSize("", 0);
    PyObject* size = empty != nullptr ? PyObject_CallMethod(empty, "__sizeof__", nullptr) : nullptr;
    Py_XDECREF(empty);
    if (size == nullptr)
        return false;
    const Py_ssize_t bytes = PyLong_AsSsize_t(size);
    Py_DECREF(size);
    if (bytes < 0)
        return false;
    LeastNameBytes = static_cast<std::uint64_t>(bytes) + sizeof(PyObject*);
    return true;
}

PyModuleDef Module = {PyModuleDef_HEAD_INIT,
                      "karvelune._karvelune",
                      "The compiled part of karvelune: see the karvelune package.",
                      -1,
                      Methods,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr};

} // namespace

PyMODINIT_FUNC PyInit__karvelune() {
    try {
        if (Keywords.empty() && (!ReadTable() || !MakeNamesType() || !MeasureNames() ||
                                 (NameType = PyStructSequence_NewType(&NameDesc)) == nullptr ||
                                 (StreamType = reinterpret_cast<PyTypeObject*>(
                                      PyType_FromSpec(&StreamSpec))) == nullptr)) {
            Keywords.clear();
            return nullptr;
        }
    } catch (...) {
        return PyErr_NoMemory();
    }
    PyObject* module = PyModule_Create(&Module);
    if (module == nullptr)
        return nullptr;
    const auto add = [&](const char* name, PyObject* value) {
        Py_INCREF(value);
        if (PyModule_AddObject(module, name, value) < 0) {
            Py_DECREF(value);
            return false;
        }
        return true;
    };
    if (!add("Name", reinterpret_cast<PyObject*>(NameType)) ||
        !add("Stream", reinterpret_cast<PyObject*>(StreamType)) || !add("Names", NamesType) ||
        PyModule_AddStringConstant(module, "__version__", karvelune_version()) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
