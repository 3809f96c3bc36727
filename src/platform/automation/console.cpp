#include "platform/automation/console.h"

#include <charconv>
#include <cmath>

#include "platform/automation/command_line.h"
#include "platform/automation/parse.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphics.h"

namespace uptilt {

namespace {

// One command runs at most this many frames or steps (4.6 hours of game at 60 frames a
// second), so a typing slip cannot hang the console for days.
constexpr int64_t kMaxFramesPerCommand = 1'000'000;

Json ok(Json fields = Json::object()) {
  Json reply = Json::object();
  reply["ok"] = true;
  for (auto& [k, v] : fields.items()) reply[k] = std::move(v);
  return reply;
}

}  // namespace

GameObject* find_object(const Scene& scene, std::string_view name) {
  if (GameObject* o = scene.find_any(name)) return o;
  // An object's own name may hold '/', so every split is tried, the shortest parent first.
  for (size_t slash = name.find('/'); slash != std::string_view::npos;
       slash = name.find('/', slash + 1))
    if (GameObject* parent = scene.find_any(name.substr(0, slash)))
      if (GameObject* child = parent->child(name.substr(slash + 1))) return child;
  return nullptr;
}

Console::Console(Engine& engine, FrameRunner run_frame, float frame_time)
    : engine_(engine), run_frame_(std::move(run_frame)), frame_time_(frame_time) {}

std::string Console::execute(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == '#') return {};
  Json reply;
  try {
    CommandLine c(line);
    if (c.malformed()) throw CommandError{"a quoted word has no closing quote"};
    reply = dispatch(c);
  } catch (const CommandError& e) {
    reply = Json{{"ok", false}, {"error", e.message}};
  } catch (const std::exception& e) {
    reply = Json{{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
  }
  // A reload asked for by a button, a slider or a call happens once the command is done, as at
  // the end of a frame: the widget that asked is never destroyed under its own call.
  engine_.apply_pending_load();
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Console::Reply Console::dispatch(const CommandLine& c) {
  using Handler = Reply (Console::*)(const CommandLine&);
  static const std::pair<const char*, Handler> kCommands[] = {
      {"frames", &Console::cmd_frames},
      {"steps", &Console::cmd_steps},
      {"frame_time", &Console::cmd_frame_time},
      {"load", &Console::cmd_load},
      {"scene", &Console::cmd_scene},
      {"log", &Console::cmd_log},
      {"find", &Console::cmd_find},
      {"get", &Console::cmd_get},
      {"text", &Console::cmd_text},
      {"pixel", &Console::cmd_pixel},
      {"field", &Console::cmd_field},
      {"setfield", &Console::cmd_setfield},
      {"set", &Console::cmd_set},
      {"axis", &Console::cmd_axis},
      {"key", &Console::cmd_key},
      {"tap", &Console::cmd_tap},
      {"pointer", &Console::cmd_pointer},
      {"button", &Console::cmd_button},
      {"touch", &Console::cmd_touch},
      {"gyro", &Console::cmd_gyro},
      {"joystick", &Console::cmd_joystick},
      {"click", &Console::cmd_click},
      {"slider", &Console::cmd_slider},
      {"type", &Console::cmd_type},
      {"endedit", &Console::cmd_endedit},
      {"call", &Console::cmd_call},
      {"pref", &Console::cmd_pref},
      {"screenshot", &Console::cmd_screenshot},
      {"quit", &Console::cmd_quit},
  };
  for (const auto& [name, handler] : kCommands)
    if (c[0] == name) return (this->*handler)(c);
  throw CommandError{"unknown command \"" + c[0] + "\""};
}

Scene& Console::scene() const {
  if (!engine_.scene()) throw CommandError{"no scene is loaded"};
  return *engine_.scene();
}

GameObject* Console::object_named(const std::string& name) const {
  return find_object(scene(), name);
}

Console::Reply Console::cmd_frames(const CommandLine& c) {
  expect_args(c, 1, "frames K");
  const int64_t k = parse_int(c[1], "K", 0, kMaxFramesPerCommand);
  const int64_t before = engine_.fixed_step_count();
  for (int64_t i = 0; i < k && !engine_.quit_requested(); ++i) run_frame_(frame_time_);
  return ok({{"frames", k}, {"fixed_steps", engine_.fixed_step_count() - before}});
}

Console::Reply Console::cmd_steps(const CommandLine& c) {
  expect_args(c, 1, "steps K");
  const int64_t k = parse_int(c[1], "K", 0, kMaxFramesPerCommand);
  const int64_t target = engine_.fixed_step_count() + k;
  int64_t frames = 0, idle = 0;
  while (engine_.fixed_step_count() < target && !engine_.quit_requested()) {
    const int64_t before = engine_.fixed_step_count();
    run_frame_(frame_time_);
    ++frames;
    idle = engine_.fixed_step_count() == before ? idle + 1 : 0;
    if (idle >= 10000)
      throw CommandError{"no fixed step ran in 10000 frames (time scale " +
                         std::to_string(engine_.time().time_scale()) + ")"};
  }
  return ok({{"frames", frames}, {"fixed_steps", engine_.fixed_step_count() - (target - k)}});
}

Console::Reply Console::cmd_frame_time(const CommandLine& c) {
  expect_args(c, 1, "frame_time S");
  const float s = parse_float(c[1], "S");
  if (!(s > 0) || s > 10) throw CommandError{"frame time must be above 0 and at most 10 s"};
  frame_time_ = s;
  return ok({{"frame_time", json_float(s)}});
}

Console::Reply Console::cmd_load(const CommandLine& c) {
  expect_args(c, 1, "load N");
  const int index = static_cast<int>(parse_int(c[1], "N", 0, 999));
  std::string error;
  if (!engine_.load_now(index, &error)) throw CommandError{error};
  return ok({{"index", index}, {"name", scene().name()}});
}

Console::Reply Console::cmd_scene(const CommandLine& c) {
  expect_args(c, 0, "scene");
  Scene& s = scene();
  const Time& t = engine_.time();
  const Display& d = engine_.display();
  return ok({{"index", s.build_index()},
             {"name", s.name()},
             {"frame", t.frame_count()},
             {"fixed_steps", engine_.fixed_step_count()},
             {"steps_in_scene", s.steps_in_scene()},
             {"time", json_float(t.time())},
             {"time_scale", json_float(t.time_scale())},
             {"fixed_delta", json_float(t.fixed_delta_time())},
             {"listener_volume", json_float(engine_.listener_volume())},
             {"quality", d.quality},
             {"screen", {d.width, d.height}},
             {"cursor_visible", d.cursor_visible},
             {"quit_requested", engine_.quit_requested()}});
}

Console::Reply Console::cmd_log(const CommandLine& c) {
  expect_args(c, 0, "log");
  return ok({{"lines", engine_.log().take_lines()}});
}

Console::Reply Console::cmd_find(const CommandLine& c) {
  const std::string prefix = c.rest(1);
  Json names = Json::array();
  for (GameObject* o : scene().find_prefix(prefix)) names.push_back(o->name());
  return ok({{"names", names}});
}

Console::Reply Console::cmd_get(const CommandLine& c) {
  if (c.size() < 2) throw CommandError{"usage: get NAME"};
  const std::string name = c.rest(1);
  GameObject* o = object_named(name);
  if (!o) throw CommandError{"no object named \"" + name + "\""};
  return ok(describe_object(*o));
}

Console::Reply Console::cmd_text(const CommandLine& c) {
  if (c.size() < 2) throw CommandError{"usage: text NAME"};
  const std::string name = c.rest(1);
  GameObject* o = object_named(name);
  if (!o) throw CommandError{"no object named \"" + name + "\""};
  Component* text = o->get("Text");
  for (const char* label_name : {"Text", "Slidertext"})
    if (!text)
      if (GameObject* label = o->child(label_name)) text = label->get("Text");
  if (!text) throw CommandError{"\"" + name + "\" has no text"};
  return ok({{"text", *read_field(*text, "text")}});
}

Console::Reply Console::cmd_pixel(const CommandLine& c) {
  if (c.size() < 4) throw CommandError{"usage: pixel NAME X Y"};
  const std::string name = c.span(1, c.size() - 2);
  GameObject* o = object_named(name);
  if (!o) throw CommandError{"no object named \"" + name + "\""};
  const Image* image = o->get<Image>();
  if (!image || !image->texture)
    throw CommandError{"\"" + name + "\" shows no picture drawn by the program"};
  const Image2D& pixels = *image->texture;
  const auto x = static_cast<int>(parse_int(c[c.size() - 2], "X", 0, pixels.width() - 1));
  const auto y = static_cast<int>(parse_int(c[c.size() - 1], "Y", 0, pixels.height() - 1));
  const Vec4 p = pixels.get_pixel(x, y);
  return ok({{"rgba", {json_float(p.x), json_float(p.y), json_float(p.z), json_float(p.w)}}});
}

namespace {

// NAME COMPONENT FIELD [VALUE…]: the object name may hold spaces, so try the longest name
// that exists and has the component named after it.
struct FieldTarget {
  GameObject* object;
  Component* component;
  size_t field_word;
};

FieldTarget locate_field(Scene& scene, const CommandLine& c, size_t min_after) {
  for (size_t k = c.size() - min_after; k >= 2; --k) {
    GameObject* o = find_object(scene, c.span(1, k));
    if (!o) continue;
    Component* comp = o->get(c[k]);
    if (!comp) throw CommandError{"\"" + o->name() + "\" has no component " + c[k]};
    return {o, comp, k + 1};
  }
  throw CommandError{"no object named \"" + c.span(1, c.size() - min_after) + "\""};
}

}  // namespace

Console::Reply Console::cmd_field(const CommandLine& c) {
  if (c.size() < 4) throw CommandError{"usage: field NAME COMPONENT FIELD"};
  FieldTarget t = locate_field(scene(), c, 2);
  if (t.field_word != c.size() - 1) throw CommandError{"usage: field NAME COMPONENT FIELD"};
  const std::string& field = c[t.field_word];
  if (field == "enabled") return ok({{"value", t.component->enabled()}});
  std::optional<Json> v = read_field(*t.component, field);
  if (!v)
    throw CommandError{std::string(t.component->class_name()) + " has no field \"" + field + "\""};
  return ok({{"value", *v}});
}

Console::Reply Console::cmd_setfield(const CommandLine& c) {
  if (c.size() < 5) throw CommandError{"usage: setfield NAME COMPONENT FIELD VALUE"};
  FieldTarget t = locate_field(scene(), c, 3);
  const std::string& field = c[t.field_word];
  const std::string value = c.rest(t.field_word + 1);
  if (field == "enabled") {
    t.component->set_enabled(parse_bool(value, "VALUE"));
    return ok({{"value", t.component->enabled()}});
  }
  std::string error;
  Scene& s = scene();
  if (!write_field_text(
          *t.component, field, value, [&](std::string_view n) { return find_object(s, n); }, error))
    throw CommandError{error};
  return ok({{"value", *read_field(*t.component, field)}});
}

Console::Reply Console::cmd_set(const CommandLine& c) {
  if (c.size() >= 4 && c[c.size() - 2] == "active") {
    const std::string name = c.span(1, c.size() - 2);
    GameObject* o = object_named(name);
    if (!o) throw CommandError{"no object named \"" + name + "\""};
    o->set_active(parse_bool(c[c.size() - 1], "the active flag"));
    return ok({{"active", o->active_self()}});
  }
  if (c.size() < 6)
    throw CommandError{
        "usage: set NAME position|euler|velocity|angular_velocity X Y Z, or set NAME active "
        "true|false"};
  const std::string what = c[c.size() - 4];
  const std::string name = c.span(1, c.size() - 4);
  GameObject* o = object_named(name);
  if (!o) throw CommandError{"no object named \"" + name + "\""};
  const Vec3 v{parse_float(c[c.size() - 3], "X"), parse_float(c[c.size() - 2], "Y"),
               parse_float(c[c.size() - 1], "Z")};
  if (what == "position")
    o->set_position(v);
  else if (what == "euler")
    o->set_euler(v);
  else if (what == "velocity" || what == "angular_velocity")
    set_body_velocity(*o, what == "velocity", v);
  else
    throw CommandError{"set what? \"" + what +
                       "\" is not position, euler, velocity, angular_velocity or active"};
  return ok();
}

Console::Reply Console::cmd_call(const CommandLine& c) {
  if (c.size() < 3) throw CommandError{"usage: call CLASS OPERATION [ARG …]"};
  std::vector<std::string> args;
  for (size_t i = 3; i < c.size(); ++i) args.push_back(c[i]);
  std::string error;
  if (engine_.scene())
    if (Component* comp = engine_.scene()->find_component(c[1])) {
      if (!comp->invoke(c[2], args, error)) throw CommandError{error};
      return ok();
    }
  if (const Engine::StaticOperation* op = engine_.static_operation(c[1], c[2])) {
    if (!(*op)(engine_, args, error)) throw CommandError{error};
    return ok();
  }
  throw CommandError{"no active component of class " + c[1] + " and no class operation " + c[1] +
                     "." + c[2]};
}

Console::Reply Console::cmd_pref(const CommandLine& c) {
  if (c.size() < 2)
    throw CommandError{"usage: pref get KEY | set KEY N | delete-all | flush | dump"};
  PrefStore& prefs = engine_.prefs();
  const std::string& sub = c[1];
  if (sub == "get") {
    if (c.size() < 3) throw CommandError{"usage: pref get KEY"};
    const std::string key = c.rest(2);
    if (!prefs.has(key)) return ok({{"value", nullptr}});
    return ok({{"value", prefs.read(key, 0)}});
  }
  if (sub == "set") {
    if (c.size() < 4) throw CommandError{"usage: pref set KEY N"};
    const std::string key = c.span(2, c.size() - 1);
    const int32_t v = static_cast<int32_t>(parse_int(c[c.size() - 1], "N", INT32_MIN, INT32_MAX));
    prefs.write(key, v);
    return ok({{"value", v}});
  }
  if (sub == "delete-all") {
    expect_args(c, 1, "pref delete-all");
    prefs.delete_all();
    return ok();
  }
  if (sub == "flush") {
    expect_args(c, 1, "pref flush");
    std::string error;
    if (!prefs.flush(&error)) throw CommandError{error};
    return ok();
  }
  if (sub == "dump") {
    expect_args(c, 1, "pref dump");
    // The entries are sorted and unique, so they are appended as they come: all[k] would search
    // the ordered object for each key, quadratic in the store's size.
    Json all = Json::object();
    auto& members = all.get_ref<Json::object_t&>();
    const auto entries = prefs.entries();
    members.reserve(entries.size());
    for (const auto& [k, v] : entries) members.push_back({k, Json(v)});
    Json reply = ok();
    reply["prefs"] = std::move(all);
    return reply;
  }
  throw CommandError{"unknown pref command \"" + sub + "\""};
}

Console::Reply Console::cmd_screenshot(const CommandLine& c) {
  if (c.size() < 2) throw CommandError{"usage: screenshot PATH"};
  if (!screenshot_) throw CommandError{"screenshots need a window (run without --headless)"};
  std::string error;
  if (!screenshot_(c.rest(1), error)) throw CommandError{error};
  return ok({{"path", c.rest(1)}});
}

Console::Reply Console::cmd_quit(const CommandLine& c) {
  expect_args(c, 0, "quit");
  engine_.quit();
  return ok();
}

}  // namespace uptilt
