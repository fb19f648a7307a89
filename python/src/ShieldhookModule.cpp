// The Python binding: converts between NumPy arrays and the simulator's environments and does
// nothing else. The pure-Python classes in shieldhook/ name the shapes and offer reset/step.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "platform/assets/AssetPaths.h"
#include "platform/engine/Log.h"
#include "sim/AgentEnv.h"
#include "sim/AgentEnvBatch.h"

namespace py = pybind11;

namespace {

// Checks one caller-owned array once: C order, dtype and shape as the Python layer made it.
template <class T>
T* Buffer(py::array& array, const char* name, std::initializer_list<py::ssize_t> shape) {
  // The dtype is tested, not converted: a converted copy would take the simulator's writes while
  // the caller's own array stayed unchanged.
  if (!py::isinstance<py::array_t<T>>(array) || !(array.flags() & py::array::c_style) ||
      !array.writeable())
    throw py::value_error(std::string(name) + ": needs a writeable C-ordered array of " +
                          py::str(py::dtype::of<T>()).cast<std::string>());
  // The rank is settled before the loop below, which indexes one axis per expected size and would
  // not notice extra axes.
  if (array.ndim() != static_cast<py::ssize_t>(shape.size()))
    throw py::value_error(std::string(name) + ": wrong number of dimensions");
  py::ssize_t i = 0;
  for (py::ssize_t n : shape)
    if (array.shape(i++) != n) throw py::value_error(std::string(name) + ": wrong shape");
  // The pointer is borrowed and owns nothing. Whoever stores it must also hold a reference to the
  // array, as both Bind methods do through keep_.
  return static_cast<T*>(array.mutable_data());
}

// Both constructors call this while initialising their simulator member, so refused options raise
// ValueError in Python before any environment is built.
sh::AgentEnvOptions Options(const std::string& mode, const std::string& date, int day,
                            const std::string& reward, int maxTurns) {
  sh::AgentEnvOptions o;
  o.mode = mode;
  o.date = date;
  o.day = day;
  o.reward = reward;
  o.maxTurns = maxTurns;
  std::string error;
  if (!sh::AgentEnv::CheckOptions(o, error)) throw py::value_error(error);
  return o;
}

// One environment and the arrays it writes into.
class Env {
 public:
  Env(const std::string& mode, const std::string& date, int day, const std::string& reward,
      int maxTurns)
      : env_(Options(mode, date, day, reward, maxTurns)) {}

  void Bind(py::array board, py::array stats, py::array mask) {
    board_ = Buffer<uint8_t>(
        board, "board",
        {sh::Observation::kChannels, sh::Observation::kHeight, sh::Observation::kWidth});
    stats_ = Buffer<int32_t>(stats, "stats", {sh::Observation::kStatCount});
    mask_ = Buffer<bool>(mask, "mask", {sh::AgentEnv::kActions});
    // Assigned last, so the arrays of an earlier bind are let go only after the three pointers
    // have moved to the new ones.
    keep_ = py::make_tuple(board, stats, mask);
  }

  void Reset(uint64_t seed) {
    std::string error;
    if (!env_.Reset(seed, error)) throw py::value_error(error);
    Fill();
  }

  // The tuple carries only the reward and the two end flags. The new observation and action mask
  // are written into the bound arrays, overwriting the previous ones, so a caller that needs the
  // old values must copy them first.
  py::tuple Step(int action) {
    sh::StepOutcome out;
    std::string error;
    if (!env_.Step(action, out, error)) throw py::value_error(error);
    Fill();
    return py::make_tuple(out.reward, out.terminated, out.truncated);
  }

  // Only returns an action number; it does not play it or refill the arrays. The caller passes the
  // number to Step.
  int BotAction(int plies) {
    int action = 0;
    std::string error;
    if (!env_.BotAction(plies, action, error)) throw py::value_error(error);
    return action;
  }

  std::string Replay() const { return env_.ReplayText(); }
  std::string Fault() const { return env_.Fault(); }
  int Turns() const { return env_.Turns(); }
  int Score() const { return env_.Score(); }
  bool Over() const { return env_.Over(); }

 private:
  void Fill() {
    // Reset and Step both end here, so Bind has to come before the first of either.
    if (!board_) throw py::value_error("bind() the observation arrays first");
    env_.Observe(board_, stats_, mask_);
  }

  sh::AgentEnv env_;
  uint8_t* board_ = nullptr;
  int32_t* stats_ = nullptr;
  bool* mask_ = nullptr;
  py::object keep_;  // the bound arrays live as long as the pointers into them
};

// n environments stepped on C++ threads, the GIL released while they play.
class Batch {
 public:
  Batch(int n, const std::string& mode, const std::string& date, int day, const std::string& reward,
        int maxTurns, int threads)
      : batch_(n, Options(mode, date, day, reward, maxTurns), threads) {}

  void Bind(py::array board, py::array stats, py::array mask, py::array reward,
            py::array terminated, py::array truncated, py::array finalBoard, py::array finalStats) {
    // Each array has the batch size as its leading axis, so board i owns row i: with n = 4, stats
    // has the shape 4 by kStatCount.
    const py::ssize_t n = batch_.Size();
    sh::AgentEnvBatch::Buffers b;
    b.board = Buffer<uint8_t>(
        board, "board",
        {n, sh::Observation::kChannels, sh::Observation::kHeight, sh::Observation::kWidth});
    b.stats = Buffer<int32_t>(stats, "stats", {n, sh::Observation::kStatCount});
    b.mask = Buffer<bool>(mask, "mask", {n, sh::AgentEnv::kActions});
    b.reward = Buffer<double>(reward, "reward", {n});
    b.terminated = Buffer<bool>(terminated, "terminated", {n});
    b.truncated = Buffer<bool>(truncated, "truncated", {n});
    b.finalBoard = Buffer<uint8_t>(
        finalBoard, "final_board",
        {n, sh::Observation::kChannels, sh::Observation::kHeight, sh::Observation::kWidth});
    b.finalStats = Buffer<int32_t>(finalStats, "final_stats", {n, sh::Observation::kStatCount});
    // Reached only once all eight arrays have passed their checks. One wrong array raises earlier
    // and leaves the batch and keep_ on the buffers they had.
    batch_.Bind(b);
    keep_ =
        py::make_tuple(board, stats, mask, reward, terminated, truncated, finalBoard, finalStats);
  }

  void Reset(uint64_t seed) {
    std::string error;
    bool ok = false;
    {
      // No Python object may be touched inside this scope. The batch therefore reports through a
      // plain bool and string, and the exception is raised after the scope has taken the GIL back.
      py::gil_scoped_release release;
      ok = batch_.Reset(seed, error);
    }
    if (!ok) throw py::value_error(error);
  }

  void Step(py::array actions) {
    // Input goes through the same check as output, so a read-only or int64 array is refused
    // although it is only read here. The by-value parameter holds the array while the GIL is
    // released.
    const int32_t* a = Buffer<int32_t>(actions, "actions", {batch_.Size()});
    std::string error;
    bool ok = false;
    {
      py::gil_scoped_release release;
      ok = batch_.Step(a, error);
    }
    if (!ok) throw py::value_error(error);
  }

  void Send(py::array boards, py::array actions) {
    // The two arrays are read in pairs: boards [3, 0] with actions [5, 7] gives action 5 to board
    // 3 and 7 to board 0. The ranks are tested first because shape(0) needs an axis to exist.
    if (boards.ndim() != 1 || actions.ndim() != 1 || boards.shape(0) != actions.shape(0))
      throw py::value_error("send: one action per board named");
    const py::ssize_t n = boards.shape(0);
    const int32_t* b = Buffer<int32_t>(boards, "env_ids", {n});
    const int32_t* a = Buffer<int32_t>(actions, "actions", {n});
    std::string error;
    if (!batch_.Send(b, a, static_cast<int>(n), error)) throw py::value_error(error);
  }

  // Waits, with the GIL released, until `count` boards are back; their numbers go into `boards`.
  int Recv(int count, py::array boards) {
    // Must have room for the whole batch whatever count is. Only as many leading entries as the
    // returned number belong to this call.
    int32_t* out = Buffer<int32_t>(boards, "env_ids", {batch_.Size()});
    std::string error;
    int got = 0;
    {
      py::gil_scoped_release release;
      got = batch_.Recv(count, out, error);
    }
    // Zero counts as a failure too, so a call that returns has at least one board to report.
    if (got <= 0) throw py::value_error(error);
    return got;
  }

  int InFlight() const { return batch_.InFlight(); }

  // The position in the list is the board number.
  py::list Replays() const {
    py::list out;
    for (int i = 0; i < batch_.Size(); ++i) out.append(batch_.ReplayText(i));
    return out;
  }
  int Threads() const { return batch_.Threads(); }
  py::dict Faults() const {
    py::dict out;
    // Boards without a fault are left out: if only board 2 of four has one, the result is {2:
    // text}, and an empty dict means none reported any.
    for (int i = 0; i < batch_.Size(); ++i)
      if (!batch_.Fault(i).empty()) out[py::int_(i)] = batch_.Fault(i);
    return out;
  }

 private:
  // Before the batch, so that it goes after it: boards still out write into these arrays
  // until the batch has taken them back.
  py::object keep_;
  sh::AgentEnvBatch batch_;
};

// Keeps the order of the source, so a name's position in the tuple is its index in the simulator's
// own list.
py::tuple Names(const auto& names) {
  py::tuple t(names.size());
  for (size_t i = 0; i < names.size(); ++i) t[i] = py::str(names[i]);
  return t;
}

}  // namespace

// The name given here becomes part of the extension's init function, so it must match the file
// name Python imports.
PYBIND11_MODULE(_shieldhook, m) {
  m.doc() = "Shield & Hook's simulator in process (use the shieldhook package, not this module)";
  // Runs at import and sets the level for the simulator in this process, not for one environment.
  sh::Log::SetLevel(sh::LogLevel::Error);
  m.attr("BOARD_CHANNELS") = Names(sh::Observation::kBoardChannels);
  m.attr("STATS") = Names(sh::Observation::kStats);
  m.attr("ACTION_KINDS") = Names(sh::SimSession::kActionNames);
  m.attr("WIDTH") = sh::Observation::kWidth;
  m.attr("HEIGHT") = sh::Observation::kHeight;
  m.attr("N_ACTIONS") = sh::AgentEnv::kActions;
  // The interpreter is not the game's executable: assets are found from the package instead.
  m.def("set_install_base", [](const std::string& dir) { sh::SetExecutableDir(dir); });

  // No argument names or defaults are registered, so Python has to pass every argument by
  // position, in the order of the C++ signature.
  py::class_<Env>(m, "Env")
      .def(py::init<const std::string&, const std::string&, int, const std::string&, int>())
      .def("bind", &Env::Bind)
      .def("reset", &Env::Reset)
      .def("step", &Env::Step)
      .def("bot_action", &Env::BotAction)
      .def("replay", &Env::Replay)
      .def("fault", &Env::Fault)
      .def("turns", &Env::Turns)
      .def("score", &Env::Score)
      .def("over", &Env::Over);

  // Offers two ways to play: step takes an action for every board at once, while send and recv
  // work on chosen boards and hand back those that are done.
  py::class_<Batch>(m, "Batch")
      .def(py::init<int, const std::string&, const std::string&, int, const std::string&, int,
                    int>())
      .def("bind", &Batch::Bind)
      .def("reset", &Batch::Reset)
      .def("step", &Batch::Step)
      .def("send", &Batch::Send)
      .def("recv", &Batch::Recv)
      .def("in_flight", &Batch::InFlight)
      .def("replays", &Batch::Replays)
      .def("threads", &Batch::Threads)
      .def("faults", &Batch::Faults);
}
