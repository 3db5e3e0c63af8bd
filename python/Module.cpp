// The Python module `karvelune` (its compiled part, karvelune._karvelune):
// names() and stream() over the runs that karvelune-names draws.
//
// The keywords are karvelune-names' own options, read from its option table
// (cli/Options.h) when the module is loaded: each keyword's value is handed to
// the option as the command line would hand it its text, and the run is
// planned by the command line's own code. So the names, the refusals and
// their texts are the command line's, and an option added to the table is a
// keyword at once. Every C++ exception is caught here and becomes a Python
// exception; none crosses into the interpreter.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <structmember.h>

#include "Composer.h"
#include "Exception.h"
#include "Generate.h"
#include "NameDraw.h"
#include "Options.h"
#include "ReadCount.h"
#include "Run.h"
#include "Version.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Names;

// karvelune-names' options that choose how it writes its names, or ask it
// for something else than names: not settings of the names, so no keyword.
constexpr std::array<std::string_view, 4> CommandLineOnly{"print-seed", "format", "help",
                                                          "version"};
// The option whose value is the number of names: names()' one positional
// parameter.
constexpr std::string_view CountOption = "count";

// A name drawn into Python's hands: up to this many are drawn at a time,
// without the interpreter's lock, before their strings are made.
constexpr std::size_t Batch = 16384;
// A stream draws at most this many at a time: its memory stays small.
constexpr std::size_t StreamBatch = 1024;
// Below this count, names() keeps the lock: releasing it costs more than it
// lets others do.
constexpr std::uint64_t LockFreeFrom = 2048;

// One keyword: its option, its name with dashes as underscores, and what it
// is when not given.
struct Keyword {
    const Cli::OptionSpec* option;
    std::string name;
    PyObject* interned; // the name as a str (owned by the module for good)
    PyObject* fallback; // its default: a count, None or False (owned)
    bool isGroup;       // a count of words (may be negative)
};

std::vector<Keyword>& Keywords() {
    static std::vector<Keyword> keywords;
    return keywords;
}

const Keyword* CountKeyword() {
    for (const Keyword& keyword : Keywords()) {
        if (keyword.option->longName == CountOption)
            return &keyword;
    }
    return nullptr;
}

PyTypeObject* NameType = nullptr;

PyStructSequence_Field NameFields[] = {
    {"name", "the name"},
    {"french", "its word-by-word French rendering, or None unless translate was asked"},
    {"letters", "its letter count: characters, spaces included"},
    {nullptr, nullptr},
};
PyStructSequence_Desc NameDesc = {
    "karvelune.Name",
    "Name(name, french, letters): one made-up name, with its French rendering (None\n"
    "unless translate was asked) and its letter count (characters, spaces included).",
    NameFields, 3};

// Raises the Python exception for whatever C++ threw; returns nullptr for
// the caller to return.
PyObject* Raise(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const Cli::UsageError& refused) {
        PyErr_SetString(PyExc_ValueError, refused.what());
    } catch (const RunError& refused) {
        PyErr_SetString(PyExc_ValueError, refused.what());
    } catch (const Names::Exception& refused) {
        PyErr_SetString(PyExc_ValueError, refused.Message().c_str());
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& fault) {
        PyErr_SetString(PyExc_RuntimeError, fault.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "internal error");
    }
    return nullptr;
}

// Hands one keyword's value to its option, as the command line would hand
// it the option's text. Returns false with a TypeError set for a value of
// the wrong type.
bool Apply(const char* function, const Keyword& keyword, PyObject* value, Cli::Command& command) {
    if (value == Py_None)
        return true; // not given: the command line's default
    const Cli::OptionSpec& option = *keyword.option;
    if (!option.TakesValue()) {
        if (!PyBool_Check(value)) {
            PyErr_Format(PyExc_TypeError, "%s(): %s must be True or False, not %.100s", function,
                         keyword.name.c_str(), Py_TYPE(value)->tp_name);
            return false;
        }
        if (value == Py_True)
            option.apply(command, option, "");
        return true;
    }
    if (!PyLong_Check(value) || PyBool_Check(value)) {
        PyErr_Format(PyExc_TypeError, "%s(): %s must be an int or None, not %.100s", function,
                     keyword.name.c_str(), Py_TYPE(value)->tp_name);
        return false;
    }
    PyObject* text = PyObject_Str(value);
    if (text == nullptr)
        return false;
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
    if (bytes == nullptr) {
        Py_DECREF(text);
        return false;
    }
    std::string digits(bytes, static_cast<std::size_t>(size));
    Py_DECREF(text);
    option.apply(command, option, digits); // throws UsageError for a value out of range
    return true;
}

// The flags whose names come as Name records: those that add a field.
bool AddsField(const NameOptionField& field) {
    return field.flag == &NameOptions::translate || field.flag == &NameOptions::countLetters;
}

// The settings of one call: its arguments through the option table, then
// the run's plan, as karvelune-names makes it. `countRequired`: names()
// needs a count, stream() goes on without one.
struct Call {
    std::optional<Plan> plan;
    bool records = false; // translate or letters: Name records, not strings
};

bool ReadArguments(const char* function, PyObject* args, PyObject* kwargs, bool countRequired,
                   Call& call) {
    const Keyword* count = CountKeyword();
    const Py_ssize_t positional = PyTuple_GET_SIZE(args);
    if (positional > 1) {
        PyErr_Format(PyExc_TypeError, "%s() takes at most 1 positional argument (%zd given)",
                     function, positional);
        return false;
    }
    // The values in the table's order, as the command line applies them.
    std::vector<PyObject*> values(Keywords().size(), nullptr);
    if (positional == 1)
        values[static_cast<std::size_t>(count - Keywords().data())] = PyTuple_GET_ITEM(args, 0);
    if (kwargs != nullptr) {
        PyObject *key = nullptr, *value = nullptr;
        Py_ssize_t at = 0;
        while (PyDict_Next(kwargs, &at, &key, &value)) {
            const char* name = PyUnicode_Check(key) ? PyUnicode_AsUTF8(key) : nullptr;
            if (name == nullptr) {
                PyErr_Clear();
                PyErr_Format(PyExc_TypeError, "%s(): keywords must be strings", function);
                return false;
            }
            auto found = std::find_if(Keywords().begin(), Keywords().end(),
                                      [&](const Keyword& keyword) { return keyword.name == name; });
            if (found == Keywords().end()) {
                PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%s'",
                             function, name);
                return false;
            }
            PyObject*& slot = values[static_cast<std::size_t>(found - Keywords().begin())];
            if (slot != nullptr) {
                PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'",
                             function, name);
                return false;
            }
            slot = value;
        }
    }
    PyObject* countValue = values[static_cast<std::size_t>(count - Keywords().data())];
    if (countRequired && (countValue == nullptr || countValue == Py_None)) {
        PyErr_Format(PyExc_TypeError, "%s() missing required argument 'count'", function);
        return false;
    }
    try {
        Cli::Command command;
        if (!countRequired && (countValue == nullptr || countValue == Py_None))
            command.options.count = UINT64_MAX; // a stream with no end in sight
        // The values first, then the flags, each in the table's order: the
        // first fault is the one karvelune-names tells for the same options.
        for (const bool takesValue : {true, false}) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                const Keyword& keyword = Keywords()[i];
                if (values[i] != nullptr && keyword.option->TakesValue() == takesValue &&
                    !Apply(function, keyword, values[i], command))
                    return false;
            }
        }
        const Cli::CliOptions& options = command.options;
        const std::uint64_t seed = options.seed ? *options.seed : FreshSeed();
        call.plan.emplace(Cli::MakePlan(options, seed));
        call.records = std::any_of(NameOptionFields.begin(), NameOptionFields.end(),
                                   [&](const NameOptionField& field) {
                                       return AddsField(field) && options.name.*field.flag;
                                   });
        return true;
    } catch (...) {
        Raise(std::current_exception());
        return false;
    }
}

// One drawn name, kept until its objects are made: its bytes in the batch's
// buffer, and its letter count.
struct Drawn {
    std::size_t nameEnd, frenchEnd, letters;
};

// Names drawn without the interpreter, then made into Python objects.
class Batcher {
  public:
    Batcher(const Plan& plan, bool records) : names_(plan), records_(records) {}

    // Draws up to `most` names into the batch; false when none was left.
    bool Draw(std::size_t most) {
        bytes_.clear();
        drawn_.clear();
        while (drawn_.size() < most && names_.Next(lines_)) {
            const std::string_view name = lines_.native.View();
            bytes_.append(name);
            const std::size_t nameEnd = bytes_.size();
            if (records_ && names_.RunPlan().recipe.options.translate)
                bytes_.append(lines_.french.View());
            drawn_.push_back({nameEnd, bytes_.size(), LetterCount(lines_)});
        }
        return !drawn_.empty();
    }
    std::size_t Size() const { return drawn_.size(); }

    // The i-th name of the batch as a str, or a Name record.
    PyObject* Make(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : drawn_[i - 1].frenchEnd;
        const Drawn& name = drawn_[i];
        PyObject* text = Text(start, name.nameEnd, name.letters);
        if (!records_ || text == nullptr)
            return text;
        PyObject* record = PyStructSequence_New(NameType);
        if (record == nullptr) {
            Py_DECREF(text);
            return nullptr;
        }
        PyStructSequence_SET_ITEM(record, 0, text);
        PyObject* french = Py_None;
        if (names_.RunPlan().recipe.options.translate)
            french = PyUnicode_DecodeUTF8(bytes_.data() + name.nameEnd,
                                          static_cast<Py_ssize_t>(name.frenchEnd - name.nameEnd),
                                          "strict");
        else
            Py_INCREF(Py_None);
        PyObject* letters = PyLong_FromSize_t(name.letters);
        if (french != nullptr)
            PyStructSequence_SET_ITEM(record, 1, french);
        if (letters != nullptr)
            PyStructSequence_SET_ITEM(record, 2, letters);
        if (french == nullptr || letters == nullptr) {
            Py_DECREF(record);
            return nullptr;
        }
        return record;
    }

    NameStream& Names() { return names_; }

  private:
    // A name's str: an ASCII name (as many bytes as letters) is copied as it
    // is, any other decoded from UTF-8.
    PyObject* Text(std::size_t start, std::size_t end, std::size_t letters) const {
        const std::size_t size = end - start;
        if (size != letters)
            return PyUnicode_DecodeUTF8(bytes_.data() + start, static_cast<Py_ssize_t>(size),
                                        "strict");
        PyObject* text = PyUnicode_New(static_cast<Py_ssize_t>(size), 127);
        if (text != nullptr)
            std::memcpy(PyUnicode_1BYTE_DATA(text), bytes_.data() + start, size);
        return text;
    }

    NameStream names_;
    NameLines lines_;
    bool records_;
    std::string bytes_;
    std::vector<Drawn> drawn_;
};

// Draws one batch, without the interpreter's lock when `unlocked`. Returns
// false with a Python exception set on a fault.
bool DrawBatch(Batcher& batcher, std::size_t most, bool unlocked, bool& any) {
    std::exception_ptr thrown;
    auto draw = [&] {
        try {
            any = batcher.Draw(most);
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    if (unlocked) {
        Py_BEGIN_ALLOW_THREADS draw();
        Py_END_ALLOW_THREADS
    } else {
        draw();
    }
    if (thrown) {
        Raise(thrown);
        return false;
    }
    return true;
}

PyObject* Names(PyObject*, PyObject* args, PyObject* kwargs) {
    Call call;
    if (!ReadArguments("names", args, kwargs, true, call))
        return nullptr;
    const std::uint64_t count = call.plan->count;
    if (count > static_cast<std::uint64_t>(PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(void*))))
        return PyErr_NoMemory();
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(count));
    if (list == nullptr)
        return nullptr;
    std::unique_ptr<Batcher> batcher;
    try {
        batcher = std::make_unique<Batcher>(*call.plan, call.records);
    } catch (...) {
        Py_DECREF(list);
        return Raise(std::current_exception());
    }
    const bool unlocked = count >= LockFreeFrom;
    Py_ssize_t filled = 0;
    for (bool any = true; any;) {
        if (!DrawBatch(*batcher, Batch, unlocked, any)) {
            Py_DECREF(list);
            return nullptr;
        }
        for (std::size_t i = 0; any && i < batcher->Size(); ++i) {
            PyObject* name = batcher->Make(i);
            if (name == nullptr) {
                Py_DECREF(list);
                return nullptr;
            }
            PyList_SET_ITEM(list, filled++, name);
        }
    }
    return list;
}

// stream(): an iterator that draws its names a few at a time.
struct StreamObject {
    PyObject_HEAD Batcher* batcher;
    std::size_t next; // the next name of the batch to hand out
    std::uint64_t seed;
    // How many names the next batch draws: one at first, so that a stream
    // read for a few names draws no more, then growing.
    std::size_t batch;
};

PyTypeObject* StreamType = nullptr;

PyObject* Stream(PyObject*, PyObject* args, PyObject* kwargs) {
    Call call;
    if (!ReadArguments("stream", args, kwargs, false, call))
        return nullptr;
    auto* self = PyObject_New(StreamObject, StreamType);
    if (self == nullptr)
        return nullptr;
    self->batcher = nullptr;
    self->next = 0;
    self->seed = call.plan->seed;
    self->batch = 1;
    try {
        self->batcher = new Batcher(*call.plan, call.records);
    } catch (...) {
        Py_DECREF(self);
        return Raise(std::current_exception());
    }
    return reinterpret_cast<PyObject*>(self);
}

void StreamDealloc(PyObject* object) {
    auto* self = reinterpret_cast<StreamObject*>(object);
    PyTypeObject* type = Py_TYPE(object);
    delete self->batcher;
    PyObject_Free(object);
    Py_DECREF(type); // a heap type: each of its objects holds it
}

PyObject* StreamNext(PyObject* object) {
    auto* self = reinterpret_cast<StreamObject*>(object);
    if (self->batcher == nullptr)
        return nullptr;
    if (self->next == self->batcher->Size()) {
        bool any = false;
        if (!DrawBatch(*self->batcher, self->batch, self->batch >= 256, any))
            return nullptr;
        self->next = 0;
        self->batch = std::min(self->batch * 2, StreamBatch);
        if (!any) {
            delete self->batcher; // done: free what it remembered
            self->batcher = nullptr;
            return nullptr; // StopIteration
        }
    }
    return self->batcher->Make(self->next++);
}

PyObject* StreamSeed(PyObject* object, void*) {
    return PyLong_FromUnsignedLongLong(reinterpret_cast<StreamObject*>(object)->seed);
}

PyGetSetDef StreamGetSet[] = {
    {"seed", StreamSeed, nullptr, "the seed the stream draws from", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot StreamSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(StreamDealloc)},
    {Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)},
    {Py_tp_iternext, reinterpret_cast<void*>(StreamNext)},
    {Py_tp_getset, StreamGetSet},
    {Py_tp_doc,
     const_cast<char*>("A lazy stream of names, as stream() opens it; its seed is .seed.")},
    {0, nullptr},
};
PyType_Spec StreamSpec = {"karvelune.Stream", sizeof(StreamObject), 0,
                          Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, StreamSlots};

PyObject* Keywords(PyObject*, PyObject*) {
    // (name, default, help) for each keyword, in the table's order.
    PyObject* table = PyTuple_New(static_cast<Py_ssize_t>(Keywords().size()));
    if (table == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < Keywords().size(); ++i) {
        const Keyword& keyword = Keywords()[i];
        PyObject* row = Py_BuildValue("(OOs)", keyword.interned, keyword.fallback,
                                      keyword.option->help.c_str());
        if (row == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        PyTuple_SET_ITEM(table, static_cast<Py_ssize_t>(i), row);
    }
    return table;
}

PyObject* RecordFlags(PyObject*, PyObject*) {
    PyObject* flags = PyList_New(0);
    for (const NameOptionField& field : NameOptionFields) {
        if (flags == nullptr || !AddsField(field))
            continue;
        std::string name(field.name);
        std::replace(name.begin(), name.end(), '-', '_');
        PyObject* text = PyUnicode_FromString(name.c_str());
        if (text == nullptr || PyList_Append(flags, text) < 0)
            Py_CLEAR(flags);
        Py_XDECREF(text);
    }
    return flags;
}

// The signature and the help of names() and stream(), from the table.
std::string Signature(std::string_view function, bool countRequired) {
    std::string text = std::string(function) + "(" + std::string(CountOption) +
                       (countRequired ? "" : "=None") + ", *";
    for (const Keyword& keyword : Keywords()) {
        if (keyword.option->longName == CountOption)
            continue;
        PyObject* shown = PyObject_Repr(keyword.fallback);
        text += ", " + keyword.name + "=" + (shown != nullptr ? PyUnicode_AsUTF8(shown) : "None");
        Py_XDECREF(shown);
    }
    return text + ")\n--\n\n";
}

std::string KeywordHelp() {
    std::string text = "\nThe keywords are karvelune-names' options of the same names:\n";
    for (const Keyword& keyword : Keywords()) {
        std::string help = keyword.option->help;
        for (std::size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += 5)
            help.insert(at + 1, 4, ' ');
        text += "  " + keyword.name + ": " + help + "\n";
    }
    return text;
}

std::string NamesDoc, StreamDoc;

PyMethodDef Methods[] = {
    {"names", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Names)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"stream", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Stream)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"_record_flags", RecordFlags, METH_NOARGS,
     "The keywords whose flag makes names() give Name records rather than str."},
    {"_keywords", Keywords, METH_NOARGS,
     "The keywords of names() and stream() as (name, default, help), in order."},
    {nullptr, nullptr, 0, nullptr},
};

bool BuildKeywords() {
    const Cli::CliOptions defaults;
    for (const Cli::OptionSpec& option : Cli::OptionTable()) {
        if (std::find(CommandLineOnly.begin(), CommandLineOnly.end(), option.longName) !=
            CommandLineOnly.end())
            continue;
        Keyword keyword{&option, option.longName, nullptr, nullptr, false};
        std::replace(keyword.name.begin(), keyword.name.end(), '-', '_');
        keyword.interned = PyUnicode_InternFromString(keyword.name.c_str());
        const auto group =
            std::find_if(GroupOrder.begin(), GroupOrder.end(),
                         [&](const GroupField& g) { return g.name == option.longName; });
        if (group != GroupOrder.end()) {
            keyword.isGroup = true;
            keyword.fallback = PyLong_FromLongLong(ReadCount(defaults.counts.*group->text));
        } else {
            keyword.fallback = option.TakesValue() ? Py_None : Py_False;
            Py_INCREF(keyword.fallback);
        }
        if (keyword.interned == nullptr || keyword.fallback == nullptr)
            return false;
        Keywords().push_back(std::move(keyword));
    }
    if (CountKeyword() == nullptr) {
        PyErr_SetString(PyExc_ImportError, "karvelune-names has no --count option");
        return false;
    }
    NamesDoc = Signature("names", true) +
               "The names of a run of karvelune-names with the same options, as a list:\n"
               "str, or Name records when translate or letters is asked. Without a seed, a\n"
               "fresh one. Raises ValueError with karvelune-names' text when the names\n"
               "cannot be made, TypeError for a value of the wrong type.\n" +
               KeywordHelp();
    StreamDoc = Signature("stream", false) +
                "The same names as names(), drawn as they are read: a lazy iterator whose\n"
                "memory stays flat for any count (without a count, it goes on for 2**64 - 1\n"
                "names). Its seed is .seed.\n" +
                KeywordHelp();
    Methods[0].ml_doc = NamesDoc.c_str();
    Methods[1].ml_doc = StreamDoc.c_str();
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
        if (Keywords().empty() && !BuildKeywords())
            return nullptr;
    } catch (...) {
        return Raise(std::current_exception());
    }
    PyObject* module = PyModule_Create(&Module);
    if (module == nullptr)
        return nullptr;
    if (NameType == nullptr) {
        NameType = PyStructSequence_NewType(&NameDesc);
        if (NameType == nullptr) {
            Py_DECREF(module);
            return nullptr;
        }
    }
    if (StreamType == nullptr) {
        StreamType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&StreamSpec));
        if (StreamType == nullptr) {
            Py_DECREF(module);
            return nullptr;
        }
    }
    Py_INCREF(NameType);
    Py_INCREF(StreamType);
    if (PyModule_AddObject(module, "Name", reinterpret_cast<PyObject*>(NameType)) < 0 ||
        PyModule_AddObject(module, "Stream", reinterpret_cast<PyObject*>(StreamType)) < 0 ||
        PyModule_AddStringConstant(module, "__version__", ProgramVersion) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
