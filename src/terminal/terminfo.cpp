#include "terminal/terminal_profile.h"

#include <term.h>

#include <algorithm>
#include <array>

namespace lumeno::tk {
namespace {

std::string String(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

struct CapabilityKey {
  const char* capability;
  Key key;
};

constexpr std::array<CapabilityKey, 24> kCapabilityKeys{{
    {"kcbt", Key::BackTab}, {"kf1", Key::F1},      {"kf2", Key::F2},     {"kf3", Key::F3},
    {"kf4", Key::F4},       {"kf5", Key::F5},      {"kf6", Key::F6},     {"kf7", Key::F7},
    {"kf8", Key::F8},       {"kf9", Key::F9},      {"kf10", Key::F10},   {"kf11", Key::F11},
    {"kf12", Key::F12},     {"khome", Key::Home},  {"kend", Key::End},   {"kich1", Key::Insert},
    {"kdch1", Key::Delete}, {"kpp", Key::PgUp},    {"knp", Key::PgDn},   {"kcuu1", Key::Up},
    {"kcud1", Key::Down},   {"kcuf1", Key::Right}, {"kcub1", Key::Left}, {"kent", Key::Enter},
}};

}  // namespace

std::optional<TerminalProfile> ReadTerminfo(const std::string& term) {
  int status = 0;
  // No output descriptor of ours: the size is read elsewhere, and nothing is printed.
  if (setupterm(term.c_str(), -1, &status) != 0) {
    // An entry refused after loading (a generic or a printing terminal) is loaded still.
    if (cur_term != nullptr) del_curterm(cur_term);
    return std::nullopt;
  }
  TERMINAL* const loaded = cur_term;
  TerminalProfile p;
  p.cup = String("cup");
  p.clear = String("clear");
  p.smcup = String("smcup");
  p.rmcup = String("rmcup");
  p.smkx = String("smkx");
  p.rmkx = String("rmkx");
  p.civis = String("civis");
  p.cnorm = String("cnorm");
  p.sgr0 = String("sgr0");
  p.op = String("op");
  p.bold = String("bold");
  p.rev = String("rev");
  p.setaf = String("setaf");
  p.setab = String("setab");
  p.setf = String("setf");
  p.setb = String("setb");
  p.ech = String("ech");
  p.el = String("el");
  p.hpa = String("hpa");
  p.cuf = String("cuf");
  p.cr = String("cr");
  p.cud1 = String("cud1");
  p.acsc = String("acsc");
  p.smacs = String("smacs");
  p.rmacs = String("rmacs");
  p.enacs = String("enacs");
  p.backColorErase = tigetflag("bce") > 0;
  p.colors = std::max(tigetnum("colors"), 0);
  p.pairs = std::max(tigetnum("pairs"), 0);
  p.directColour = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
  p.metaSetsEighthBit = tigetflag("km") > 0 && !String("smm").empty();
  p.autoMargins = tigetflag("am") > 0;
  p.deferredWrap = tigetflag("xenl") > 0;
  for (const CapabilityKey& name : kCapabilityKeys) {
    std::string bytes = String(name.capability);
    if (!bytes.empty()) p.keys.push_back({std::move(bytes), name.key});
  }
  del_curterm(loaded);
  return p;
}

std::string ExpandCapability(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // A parameter taken as a string would make the library read our numbers as pointers:
  // such a capability is taken as missing. "%%" is a percent sign, not a parameter.
  for (std::size_t at = 0; (at = capability.find('%', at)) != std::string::npos; at += 2) {
    if (at + 1 < capability.size() && (capability[at + 1] == 's' || capability[at + 1] == 'l')) {
      return {};
    }
  }
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : expanded;
}

}  // namespace lumeno::tk
