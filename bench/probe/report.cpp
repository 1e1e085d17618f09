/*
 * Turns the collected Results into rows, each holding a summary of the game's figure, a summary of
 * the figure it is held against, and a summary of their per-run ratio, and writes those rows
 * either as a text table or as a JSON file. Rows builds the list in a fixed order from each
 * section of Results that holds data, giving each row its built-in goal. When ratioGoals is given,
 * Rows then replaces every row's goal from that map. PrintTable and WriteJson both call Rows, so
 * they list the same figures in the same order. Both show a goal and whether it was met only when
 * Results.goals is set and the row's kind is not Info.
 */
#include "bench/probe/report.h"

#include "bench/probe/stats.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

namespace probe {

namespace {

// Chooses how Met judges a row. RatioAtMost and RatioNear test the ratio's median, ValueAtMost and
// ValueBelow test the game's own median, and Info has no goal at all.
enum class Kind { RatioAtMost, RatioNear, ValueAtMost, ValueBelow, Info };

// One line of the table: a figure of the game, the figure it is held against, their ratio,
// and the goal that applies to one of them.
struct Row {
  std::string section;
  std::string key;    // JSON name
  std::string label;  // table text
  std::string unit;
  // The ratio is summarized from the ratio of each run, so its median need not equal
  // measured.median / against.median; e.g. game runs of 1, 2, 9 against 1, 4, 3 give ratios 1,
  // 0.5, 3 with median 1, while the quotient of the medians is 2 / 3.
  Summary measured, against, ratio;
  bool hasAgainst = true;
  Kind kind = Kind::Info;
  double goal = 0;
  std::string goalText;

  bool Met() const {
    switch (kind) {
      case Kind::RatioAtMost:
        return ratio.median <= goal;
      case Kind::RatioNear:
        // The goal is a relative band around 1; e.g. a goal of 0.05 accepts ratio medians from
        // 0.95 to 1.05, both ends included.
        return ratio.median >= 1 - goal && ratio.median <= 1 + goal;
      case Kind::ValueAtMost:
        return measured.median <= goal;
      case Kind::ValueBelow:
        return measured.median < goal;
      case Kind::Info:
        break;
    }
    // An Info row counts as met, though both writers skip the met test for Info rows.
    return true;
  }
};

Row NewRow(std::string section, std::string key, std::string label, std::string unit) {
  Row row;
  row.section = std::move(section);
  row.key = std::move(key);
  row.label = std::move(label);
  row.unit = std::move(unit);
  return row;
}

template <class T>
Summary Of(const std::vector<T>& samples, const std::function<double(const T&)>& f) {
  std::vector<double> values;
  for (const T& s : samples) values.push_back(f(s));
  return Summarize(values);
}

Summary Single(double v) {
  // Used for figures that come from a single measurement, namely the callgrind counts and the file
  // sizes.
  return Summarize({v});
}

std::vector<Row> Rows(const Results& r) {
  std::vector<Row> rows;
  using P = StartupPair;
  // Reads one field through f from the game, from the reference, and as their quotient within each
  // pair, so all three summaries cover the same runs.
  const auto startupRow = [&](const std::string& key, const std::string& label,
                              const std::string& unit,
                              const std::function<double(const StartupSample&)>& f, Kind kind,
                              double goal, const std::string& goalText) {
    Row row = NewRow("startup", key, label, unit);
    row.measured = Of<P>(r.startup, [&](const P& p) { return f(p.game); });
    row.against = Of<P>(r.startup, [&](const P& p) { return f(p.reference); });
    row.ratio = Of<P>(r.startup, [&](const P& p) { return f(p.game) / f(p.reference); });
    row.kind = kind;
    row.goal = goal;
    row.goalText = goalText;
    rows.push_back(row);
  };
  // A section with no samples adds no rows, so the table and the JSON list only what was actually
  // measured.
  if (!r.startup.empty()) {
    startupRow(
        "wall_ms", "start-up wall time to first paint", "ms",
        [](const StartupSample& s) { return s.wallMs; }, Kind::RatioAtMost, 1.15, "ratio <= 1.15");
    startupRow(
        "cpu_ms", "start-up CPU of the program", "ms",
        [](const StartupSample& s) { return s.cpuMs; }, Kind::RatioAtMost, 1.15, "ratio <= 1.15");
    startupRow(
        "server_cpu_ms", "start-up CPU of the X server", "ms",
        [](const StartupSample& s) { return s.serverCpuMs; }, Kind::Info, 0, "");
    startupRow(
        "map_ms", "start-up wall time to window mapped", "ms",
        [](const StartupSample& s) { return s.mapMs; }, Kind::Info, 0, "");
    startupRow(
        "peak_rss_mib", "peak resident memory", "MiB",
        [](const StartupSample& s) { return s.peakRssMiB; }, Kind::RatioAtMost, 1.2,
        "ratio <= 1.2");
  }
  if (!r.idle.empty()) {
    // An idle program sleeps: the goal is nothing spent, within what the kernel's accounting
    // of a wake-up for the window manager's or the server's odd event comes to.
    Row row = NewRow("idle", "cpu_ms_per_s", "idle: program CPU per second, window up", "ms");
    row.measured = Of<IdlePair>(r.idle, [](const IdlePair& p) { return p.game; });
    row.against = Of<IdlePair>(r.idle, [](const IdlePair& p) { return p.reference; });
    row.ratio = Of<IdlePair>(r.idle, [](const IdlePair& p) {
      // When the reference spent nothing, the ratio is infinity if the game spent anything and 1
      // if it did not, so two silent programs count as equal rather than producing 0 / 0.
      if (p.reference > 0) return p.game / p.reference;
      return p.game > 0 ? std::numeric_limits<double>::infinity() : 1.0;
    });
    // The goal is set on the game's own figure rather than on the ratio, since the reference's
    // figure can be zero.
    row.kind = Kind::ValueAtMost;
    row.goal = 0.1;
    row.goalText = "game <= 0.1 ms/s";
    rows.push_back(row);
  }
  // Index i of each list forms one pair, and any runs beyond the length of the shorter list are
  // left out.
  const std::size_t dragPairs = std::min(r.gameDrag.size(), r.referenceDrag.size());
  if (dragPairs > 0) {
    const auto dragRow = [&](const std::string& key, const std::string& label,
                             const std::string& unit, double DragSample::*field, Kind kind,
                             double goal, const std::string& goalText) {
      Row row = NewRow("drag", key, label, unit);
      std::vector<double> game, ref, ratio;
      for (std::size_t i = 0; i < dragPairs; ++i) {
        game.push_back(r.gameDrag[i].*field);
        ref.push_back(r.referenceDrag[i].*field);
        ratio.push_back(r.gameDrag[i].*field / r.referenceDrag[i].*field);
      }
      row.measured = Summarize(game);
      row.against = Summarize(ref);
      row.ratio = Summarize(ratio);
      row.kind = kind;
      row.goal = goal;
      row.goalText = goalText;
      rows.push_back(row);
    };
    dragRow("cpu_us_per_motion", "drag: program CPU per motion event", "us",
            &DragSample::cpuUsPerMotion, Kind::RatioAtMost, 1.5, "ratio <= 1.5");
    dragRow("server_cpu_us_per_motion", "drag: X server CPU per motion event", "us",
            &DragSample::serverCpuUsPerMotion, Kind::Info, 0, "");
    dragRow("area_percent_per_motion", "drag: area drawn per motion, of client", "%",
            &DragSample::areaPercent, Kind::ValueAtMost, 1.0, "game <= 1 %");
    dragRow("max_area_percent_per_motion", "drag: largest area of one motion", "%",
            &DragSample::maxAreaPercent, Kind::Info, 0, "");
    dragRow("round_trip_us_per_motion", "drag: motion sent to disc seen", "us",
            &DragSample::roundTripUsPerMotion, Kind::Info, 0, "");
  }
  if (r.instructions) {
    const InstructionCounts& c = *r.instructions;
    Row perMotion =
        NewRow("callgrind", "instructions_per_motion", "drag: instructions per motion event", "Ir");
    perMotion.measured = Single(c.gamePerMotion);
    perMotion.against = Single(c.referencePerMotion);
    perMotion.ratio = Single(c.gamePerMotion / c.referencePerMotion);
    perMotion.kind = Kind::RatioAtMost;
    perMotion.goal = 2.0;
    perMotion.goalText = "ratio <= 2";
    rows.push_back(perMotion);
    Row startup =
        NewRow("callgrind", "startup_instructions", "start-up to exit, instructions", "MIr");
    // Shown in millions of instructions; the ratio is taken on the raw counts, which gives the
    // same value.
    startup.measured = Single(c.gameStartup / 1e6);
    startup.against = Single(c.referenceStartup / 1e6);
    startup.ratio = Single(c.gameStartup / c.referenceStartup);
    // No kind is set, so this row stays Info and carries no goal, like both peer rows below.
    rows.push_back(startup);
  }
  if (!r.peer.empty()) {
    // Against another toolkit's game rather than the reference: no goal, a standing.
    using Peer = PeerPair;
    Row map = NewRow("peer", "map_ms", "peer: wall time to window mapped", "ms");
    map.measured = Of<Peer>(r.peer, [](const Peer& p) { return p.game.mapMs; });
    map.against = Of<Peer>(r.peer, [](const Peer& p) { return p.peer.mapMs; });
    map.ratio = Of<Peer>(r.peer, [](const Peer& p) { return p.game.mapMs / p.peer.mapMs; });
    rows.push_back(map);
    Row rss = NewRow("peer", "peak_rss_mib", "peer: peak resident memory", "MiB");
    rss.measured = Of<Peer>(r.peer, [](const Peer& p) { return p.game.peakRssMiB; });
    rss.against = Of<Peer>(r.peer, [](const Peer& p) { return p.peer.peakRssMiB; });
    rss.ratio =
        Of<Peer>(r.peer, [](const Peer& p) { return p.game.peakRssMiB / p.peer.peakRssMiB; });
    rows.push_back(rss);
  }
  if (!r.replay.empty()) {
    using S = ReplaySample;
    Row wall = NewRow("replay", "wall_ms", "replay: wall time vs 255 display frames", "ms");
    wall.measured = Of<S>(r.replay, [](const S& s) { return s.replayWallMs; });
    // Held against one display frame per move; e.g. 255 moves at 16.67 ms come to 4250 ms, and a
    // replay taking 4300 ms gives a ratio of 1.012, inside the 5% band. The 255 in the label is
    // fixed text, while the figure itself comes from each sample's moves.
    wall.against = Of<S>(r.replay, [](const S& s) { return s.moves * s.frameMs; });
    wall.ratio = Of<S>(r.replay, [](const S& s) { return s.replayWallMs / (s.moves * s.frameMs); });
    wall.kind = Kind::RatioNear;
    wall.goal = 0.05;
    wall.goalText = "ratio 1 +- 5%";
    rows.push_back(wall);
    Row cpu = NewRow("replay", "cpu_ms", "replay: game CPU vs its wall time", "ms");
    cpu.measured = Of<S>(r.replay, [](const S& s) { return s.replayCpuMs; });
    cpu.against = Of<S>(r.replay, [](const S& s) { return s.replayWallMs; });
    // The game's CPU time over the wall time, so a goal of 0.1 means the game may be busy for at
    // most a tenth of the replay.
    cpu.ratio = Of<S>(r.replay, [](const S& s) { return s.replayCpuMs / s.replayWallMs; });
    cpu.kind = Kind::RatioAtMost;
    cpu.goal = 0.1;
    cpu.goalText = "ratio <= 0.1";
    rows.push_back(cpu);
  }
  // A size of 0 means that file was not measured, and the row needs both sizes.
  if (r.gameFileBytes > 0 && r.referenceFileBytes > 0) {
    Row file = NewRow("file", "kib", "program file size", "KiB");
    // The sizes are doubles, so the division is not truncated; e.g. 512000 bytes comes to exactly
    // 500 KiB.
    file.measured = Single(r.gameFileBytes / 1024);
    file.against = Single(r.referenceFileBytes / 1024);
    file.ratio = Single(r.gameFileBytes / r.referenceFileBytes);
    rows.push_back(file);
  }
  // Every row is rewritten here: a row whose "section.key" (e.g. "startup.wall_ms") is in the map
  // becomes RatioAtMost with that limit, and every other row becomes Info, including rows whose
  // built-in goal was RatioNear or ValueAtMost.
  if (!r.ratioGoals.empty()) {
    for (Row& row : rows) {
      const auto goal = r.ratioGoals.find(row.section + "." + row.key);
      row.kind = goal != r.ratioGoals.end() ? Kind::RatioAtMost : Kind::Info;
      row.goal = goal != r.ratioGoals.end() ? goal->second : 0;
      char text[48];
      // %g drops trailing zeros, so a limit of 1.5 prints as "ratio <= 1.5" and a limit of 2
      // prints as "ratio <= 2".
      std::snprintf(text, sizeof text, "ratio <= %g", row.goal);
      row.goalText = row.kind == Kind::Info ? "" : text;
    }
  }
  return rows;
}

std::string Figure(const Summary& s) {
  char text[96];
  // Whether a figure is large is decided on max alone, so the median, min and max share one
  // format; e.g. a max of 1234.5 prints all three without decimals, while a small value like
  // 12.345 prints with three significant digits as "12.3".
  const bool large = s.max >= 1000;
  // A summary of a single value prints only its median, with no range.
  if (s.count <= 1) {
    std::snprintf(text, sizeof text, large ? "%.0f" : "%.3g", s.median);
  } else {
    std::snprintf(text, sizeof text, large ? "%.0f (%.0f-%.0f)" : "%.3g (%.3g-%.3g)", s.median,
                  s.min, s.max);
  }
  return text;
}

std::string JsonSummary(const Summary& s) {
  char text[160];
  // Six significant digits are kept, more than the table shows, for the machine-readable copy.
  std::snprintf(text, sizeof text, "{\"median\": %.6g, \"min\": %.6g, \"max\": %.6g, \"n\": %zu}",
                s.median, s.min, s.max, s.count);
  return text;
}

}  // namespace

void PrintTable(const Results& r, std::ostream& out) {
  char line[512];
  // The header uses the same field widths as the rows so the columns line up. The widths are
  // minimums, so longer text pushes the later columns right, and snprintf cuts any row longer than
  // the 512-byte buffer.
  std::snprintf(line, sizeof line, "%-40s %-5s %-24s %-24s %-20s %s\n", "figure", "unit", "game",
                "against", "ratio", "goal");
  // The motion count per drag is taken from the first game drag sample, and is 0 when there were
  // no drag runs.
  out << "Median (min-max) over the runs. \"against\": " << r.against
      << "; for the replay,\n"
         "255 frames of the display (from the server's frame counter, in the same run) and the\n"
         "replay's own wall time. Screen "
      << r.screenWidth << "x" << r.screenHeight << ".\n"
      << "Runs: " << r.startup.size() << " start-up pairs; "
      << std::min(r.gameDrag.size(), r.referenceDrag.size()) << " drag pairs of "
      << (r.gameDrag.empty() ? 0 : r.gameDrag.front().motions) << " motions; " << r.replay.size()
      << " replay runs"
      << (r.instructions ? "; callgrind drags of " + std::to_string(r.instructions->shortDrag) +
                               " and " + std::to_string(r.instructions->longDrag) + " motions"
                         : std::string())
      << ".\n"
      << (r.peer.empty()
              ? std::string()
              : "\"peer\": the game against " + r.peerName + ", " + std::to_string(r.peer.size()) +
                    " alternating pairs, each closed 2 s after its window is mapped.\n")
      << "\n"
      << line;
  for (const Row& row : Rows(r)) {
    // Without goals, the goal column stays blank for every row; with goals, a row that has a goal
    // also gets its verdict appended.
    std::string goal = r.goals ? row.goalText : "";
    if (r.goals && row.kind != Kind::Info) goal += row.Met() ? "  met" : "  NOT MET";
    std::snprintf(line, sizeof line, "%-40s %-5s %-24s %-24s %-20s %s\n", row.label.c_str(),
                  row.unit.c_str(), Figure(row.measured).c_str(), Figure(row.against).c_str(),
                  Figure(row.ratio).c_str(), goal.c_str());
    out << line;
  }
}

void WriteJson(const Results& r, const std::string& path) {
  // Opening the stream replaces any existing file at path.
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << "{\n  \"screen\": {\"width\": " << r.screenWidth << ", \"height\": " << r.screenHeight
      << "},\n  \"runs\": {\"startup_pairs\": " << r.startup.size()
      << ", \"drag_pairs\": " << std::min(r.gameDrag.size(), r.referenceDrag.size())
      << ", \"drag_motions\": " << (r.gameDrag.empty() ? 0 : r.gameDrag.front().motions)
      << ", \"replay_runs\": " << r.replay.size() << ", \"peer_pairs\": " << r.peer.size()
      << "},\n  \"peer\": \"" << r.peerName << "\",\n  \"figures\": [";
  // Puts a comma before every entry but the first, so the array never ends in a trailing comma.
  bool first = true;
  for (const Row& row : Rows(r)) {
    out << (first ? "\n" : ",\n") << "    {\"section\": \"" << row.section << "\", \"name\": \""
        << row.key << "\", \"unit\": \"" << row.unit
        << "\", \"game\": " << JsonSummary(row.measured)
        << ", \"against\": " << JsonSummary(row.against)
        << ", \"ratio\": " << JsonSummary(row.ratio);
    if (r.goals && row.kind != Kind::Info) {
      out << ", \"goal\": \"" << row.goalText << "\", \"met\": " << (row.Met() ? "true" : "false");
    }
    out << "}";
    first = false;
  }
  out << "\n  ]";
  // The callgrind object is written only when instruction counts were measured, and it follows the
  // figures array.
  if (r.instructions) {
    out << ",\n  \"callgrind\": {\"short_drag\": " << r.instructions->shortDrag
        << ", \"long_drag\": " << r.instructions->longDrag << ", \"profiles\": \""
        << r.instructions->directory << "\"}";
  }
  out << "\n}\n";
}

}  // namespace probe
