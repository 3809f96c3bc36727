#include "platform/scenes/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

#include "platform/engine/object.h"

namespace uptilt {

Json json_float(float value) {
  if (!std::isfinite(value)) return nullptr;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // The shortest float decimal, held as the double of that decimal, prints the same digits.
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

Json json_vec(const float* values, int count) {
  Json a = Json::array();
  for (int i = 0; i < count; ++i) a.push_back(json_float(values[i]));
  return a;
}

namespace {

Json object_name(GameObject* o) {
  return o ? Json(o->name()) : Json(nullptr);
}

// Reads every field, or the one named, into JSON.
class Reader final : public Inspector {
 public:
  explicit Reader(std::string_view only = {}, int index = -1) : only_(only), index_(index) {}
  Json result = Json::object();
  std::optional<Json> one;

  bool reading() const override { return true; }
  void field(const char* n, float& v) override { put(n, json_float(v)); }
  void field(const char* n, int32_t& v) override { put(n, v); }
  void field(const char* n, bool& v) override { put(n, v); }
  void field(const char* n, std::string& v) override { put(n, v); }
  void field(const char* n, Vec2& v) override { put(n, json_vec(&v.x, 2)); }
  void field(const char* n, Vec3& v) override { put(n, json_vec(&v.x, 3)); }
  void field(const char* n, Vec4& v) override { put(n, json_vec(&v.x, 4)); }
  void field(const char* n, std::span<float> v) override { array(n, v, json_float); }
  void field(const char* n, std::span<int32_t> v) override {
    array(n, v, [](int32_t x) { return Json(x); });
  }
  void field(const char* n, std::span<std::string> v) override {
    array(n, v, [](const std::string& x) { return Json(x); });
  }
  void field(const char* n, std::span<GameObject*> v) override { array(n, v, object_name); }
  bool object_ref(const char* n, GameObject*& v) override {
    put(n, object_name(v));
    return false;
  }

 private:
  void put(const char* n, Json v) {
    if (only_.empty())
      result[n] = std::move(v);
    else if (only_ == n && index_ < 0)
      one = std::move(v);
  }
  template <class Span, class Conv>
  void array(const char* n, Span values, Conv conv) {
    if (!only_.empty() && only_ != n) return;
    if (!only_.empty() && index_ >= 0) {
      if (static_cast<size_t>(index_) < values.size()) one = conv(values[index_]);
      return;
    }
    Json a = Json::array();
    for (auto& x : values) a.push_back(conv(x));
    put(n, std::move(a));
  }

  std::string_view only_;
  int index_;
};

// Splits "name[3]" into name and index; index −1 when there is none, −2 when malformed.
std::pair<std::string_view, int> split_index(std::string_view field) {
  const size_t open = field.find('[');
  if (open == std::string_view::npos) return {field, -1};
  if (field.back() != ']') return {field, -2};
  int index = -2;
  const auto digits = field.substr(open + 1, field.size() - open - 2);
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (ec != std::errc() || p != digits.data() + digits.size() || index < 0) index = -2;
  return {field.substr(0, open), index};
}

const char* type_name(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    case Json::value_t::string:
      return "text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Applies JSON values to fields; the first mismatch becomes the error.
class JsonWriter final : public Inspector {
 public:
  JsonWriter(const Json& values, std::vector<ObjectRefRequest>& refs)
      : values_(values), refs_(refs) {}
  std::string error;
  std::set<std::string, std::less<>> seen;

  void field(const char* n, float& v) override {
    if (const Json* j = take(n)) read_number(n, *j, v);
  }
  void field(const char* n, int32_t& v) override {
    if (const Json* j = take(n)) read_int(n, *j, v);
  }
  void field(const char* n, bool& v) override {
    if (const Json* j = take(n)) {
      if (j->is_boolean())
        v = j->get<bool>();
      else
        fail(n, "true or false", *j);
    }
  }
  void field(const char* n, std::string& v) override {
    if (const Json* j = take(n)) {
      if (j->is_string())
        v = j->get<std::string>();
      else
        fail(n, "text", *j);
    }
  }
  void field(const char* n, Vec2& v) override { vec(n, &v.x, 2); }
  void field(const char* n, Vec3& v) override { vec(n, &v.x, 3); }
  void field(const char* n, Vec4& v) override { vec(n, &v.x, 4); }
  void field(const char* n, std::span<float> v) override {
    array(n, v, [&](const Json& j, float& x) { return read_number(n, j, x); });
  }
  void field(const char* n, std::span<int32_t> v) override {
    array(n, v, [&](const Json& j, int32_t& x) { return read_int(n, j, x); });
  }
  void field(const char* n, std::span<std::string> v) override {
    array(n, v, [&](const Json& j, std::string& x) {
      if (!j.is_string()) return fail(n, "text", j);
      x = j.get<std::string>();
      return true;
    });
  }
  void field(const char* n, std::span<GameObject*> v) override {
    const Json* j = take(n);
    if (!j) return;
    if (!j->is_array() || j->size() > v.size()) {
      fail(n, "an array of at most " + std::to_string(v.size()) + " object names", *j);
      return;
    }
    for (size_t i = 0; i < j->size(); ++i) {
      const Json& e = (*j)[i];
      if (!e.is_string() && !e.is_null()) {
        fail(n, "object names", e);
        return;
      }
      refs_.push_back({std::string(n) + "[" + std::to_string(i) + "]",
                       e.is_string() ? e.get<std::string>() : std::string()});
    }
  }
  bool object_ref(const char* n, GameObject*&) override {
    const Json* j = take(n);
    if (!j) return false;
    if (!j->is_string() && !j->is_null()) {
      fail(n, "an object name", *j);
      return false;
    }
    refs_.push_back({n, j->is_string() ? j->get<std::string>() : std::string()});
    return false;
  }

 private:
  const Json* take(const char* n) {
    if (!error.empty()) return nullptr;
    auto it = values_.find(n);
    if (it == values_.end()) return nullptr;
    seen.insert(n);
    return &*it;
  }
  bool fail(const char* n, const std::string& expected, const Json& got) {
    if (error.empty())
      error = "field \"" + std::string(n) + "\": expected " + expected + ", got " + type_name(got);
    return false;
  }
  bool read_number(const char* n, const Json& j, float& v) {
    if (!j.is_number()) return fail(n, "a number", j);
    // 1e300 is a double but would become an infinite float.
    const double x = j.get<double>();
    if (!(std::fabs(x) <= std::numeric_limits<float>::max()))
      return fail(n, "a number within the 32-bit float range", j);
    v = static_cast<float>(x);
    return true;
  }
  bool read_int(const char* n, const Json& j, int32_t& v) {
    if (!j.is_number_integer()) return fail(n, "a whole number", j);
    const int64_t x = j.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return fail(n, "a 32-bit whole number", j);
    v = static_cast<int32_t>(x);
    return true;
  }
  void vec(const char* n, float* v, int count) {
    const Json* j = take(n);
    if (!j) return;
    if (!j->is_array() || j->size() != static_cast<size_t>(count)) {
      fail(n, "an array of " + std::to_string(count) + " numbers", *j);
      return;
    }
    for (int i = 0; i < count; ++i)
      if (!read_number(n, (*j)[i], v[i])) return;
  }
  template <class T, class Read>
  void array(const char* n, std::span<T> v, Read read) {
    const Json* j = take(n);
    if (!j) return;
    if (!j->is_array() || j->size() > v.size()) {
      fail(n, "an array of at most " + std::to_string(v.size()) + " elements", *j);
      return;
    }
    for (size_t i = 0; i < j->size(); ++i)
      if (!read((*j)[i], v[i])) return;
  }

  const Json& values_;
  std::vector<ObjectRefRequest>& refs_;
};

// Parses console text for one field.
class TextWriter final : public Inspector {
 public:
  using Resolve = std::function<GameObject*(std::string_view)>;
  TextWriter(std::string_view field, int index, std::string_view text, const Resolve& resolve)
      : name_(field), index_(index), text_(text), resolve_(resolve) {}
  bool found = false;
  std::string error;

  void field(const char* n, float& v) override {
    if (match(n, false)) parse_float(text_, v);
  }
  void field(const char* n, int32_t& v) override {
    if (match(n, false)) parse_int(text_, v);
  }
  void field(const char* n, bool& v) override {
    if (match(n, false)) parse_bool(text_, v);
  }
  void field(const char* n, std::string& v) override {
    if (match(n, false)) v = std::string(text_);
  }
  void field(const char* n, Vec2& v) override { vec(n, &v.x, 2); }
  void field(const char* n, Vec3& v) override { vec(n, &v.x, 3); }
  void field(const char* n, Vec4& v) override { vec(n, &v.x, 4); }
  void field(const char* n, std::span<float> v) override {
    if (element(n, v.size())) parse_float(text_, v[index_]);
  }
  void field(const char* n, std::span<int32_t> v) override {
    if (element(n, v.size())) parse_int(text_, v[index_]);
  }
  void field(const char* n, std::span<std::string> v) override {
    if (element(n, v.size())) v[index_] = std::string(text_);
  }
  void field(const char* n, std::span<GameObject*> v) override {
    if (element(n, v.size())) resolve_ref(v[index_]);
  }
  bool object_ref(const char* n, GameObject*& v) override {
    if (!match(n, false)) return false;
    return resolve_ref(v);
  }

 private:
  bool match(const char* n, bool is_array) {
    if (found || name_ != n) return false;
    found = true;
    if (index_ >= 0 && !is_array) {
      error = "field \"" + std::string(n) + "\" is not an array";
      return false;
    }
    return true;
  }
  bool element(const char* n, size_t size) {
    if (!match(n, true)) return false;
    if (index_ < 0) {
      error =
          "field \"" + std::string(n) + "\" is an array: give an index, " + std::string(n) + "[i]";
      return false;
    }
    if (static_cast<size_t>(index_) >= size) {
      error = "index " + std::to_string(index_) + " is outside " + std::string(n) + "[0.." +
              std::to_string(size - 1) + "]";
      return false;
    }
    return true;
  }
  bool parse_float(std::string_view t, float& v) {
    float x;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return bad("a number", t);
    // Scene files cannot hold nan or inf, and no field of the game means them.
    if (!std::isfinite(x)) return bad("a finite number", t);
    v = x;
    return true;
  }
  bool parse_int(std::string_view t, int32_t& v) {
    int32_t x;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty())
      return bad("a 32-bit whole number", t);
    v = x;
    return true;
  }
  bool parse_bool(std::string_view t, bool& v) {
    if (t == "true")
      v = true;
    else if (t == "false")
      v = false;
    else
      return bad("true or false", t);
    return true;
  }
  void vec(const char* n, float* v, int count) {
    if (!match(n, false)) return;
    std::istringstream in{std::string(text_)};
    std::vector<std::string> parts;
    for (std::string s; in >> s;) parts.push_back(s);
    if (parts.size() != static_cast<size_t>(count)) {
      bad((std::to_string(count) + " numbers").c_str(), text_);
      return;
    }
    float tmp[4];
    for (int i = 0; i < count; ++i)
      if (!parse_float(parts[i], tmp[i])) return;
    std::copy(tmp, tmp + count, v);
  }
  bool resolve_ref(GameObject*& v) {
    if (text_ == "null" || text_.empty()) {
      v = nullptr;
      return true;
    }
    GameObject* o = resolve_(text_);
    if (!o) {
      error = "no object named \"" + std::string(text_) + "\"";
      return false;
    }
    v = o;
    return true;
  }
  bool bad(const char* expected, std::string_view t) {
    error = "field \"" + std::string(name_) + "\": expected " + expected + ", got \"" +
            std::string(t) + "\"";
    return false;
  }

  std::string_view name_;
  int index_;
  std::string_view text_;
  const Resolve& resolve_;
};

// Sets one reference field (FIELD or FIELD[i]) to a known object.
class RefWriter final : public Inspector {
 public:
  RefWriter(std::string_view field, int index, GameObject* target)
      : name_(field), index_(index), target_(target) {}
  void field(const char*, float&) override {}
  void field(const char*, int32_t&) override {}
  void field(const char*, bool&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Vec3&) override {}
  void field(const char*, Vec4&) override {}
  void field(const char*, std::span<float>) override {}
  void field(const char*, std::span<int32_t>) override {}
  void field(const char*, std::span<std::string>) override {}
  void field(const char* n, std::span<GameObject*> v) override {
    if (name_ == n && index_ >= 0 && static_cast<size_t>(index_) < v.size()) v[index_] = target_;
  }
  bool object_ref(const char* n, GameObject*& v) override {
    if (name_ != n || index_ >= 0) return false;
    v = target_;
    return true;
  }

 private:
  std::string_view name_;
  int index_;
  GameObject* target_;
};

}  // namespace

Json read_fields(Component& component) {
  Reader r;
  component.inspect(r);
  return std::move(r.result);
}

std::optional<Json> read_field(Component& component, std::string_view field) {
  auto [name, index] = split_index(field);
  if (index == -2) return std::nullopt;
  Reader r(name, index);
  component.inspect(r);
  return r.one;
}

bool write_fields(Component& component, const Json& values, std::vector<ObjectRefRequest>& refs,
                  std::string& error) {
  JsonWriter w(values, refs);
  component.inspect(w);
  if (!w.error.empty()) {
    error = w.error;
    return false;
  }
  for (const auto& [key, value] : values.items()) {
    if (key == "type" || key == "enabled" || w.seen.contains(key)) continue;
    error = "unknown field \"" + key + "\"";
    return false;
  }
  return true;
}

bool write_field_text(Component& component, std::string_view field, std::string_view text,
                      const std::function<GameObject*(std::string_view)>& resolve,
                      std::string& error) {
  auto [name, index] = split_index(field);
  if (index == -2) {
    error = "malformed field \"" + std::string(field) + "\"";
    return false;
  }
  TextWriter w(name, index, text, resolve);
  component.inspect(w);
  if (!w.found) {
    error = std::string(component.class_name()) + " has no field \"" + std::string(name) + "\"";
    return false;
  }
  error = w.error;
  return error.empty();
}

void write_object_ref(Component& component, const std::string& field, GameObject* target) {
  auto [name, index] = split_index(field);
  RefWriter w(name, index, target);
  component.inspect(w);
}

}  // namespace uptilt
