#include "platform/engine/engine.h"

#include <algorithm>

namespace uptilt {

Engine::Engine(PrefStore& prefs, Input& input) : prefs_(&prefs), input_(&input) {}

Engine::~Engine() {
  scene_.reset();
}

void Engine::add_modules(Scene& scene) const {
  for (const auto& factory : module_factories_) factory(scene);
}

bool Engine::load_now(int index, std::string* error) {
  std::string why;
  std::unique_ptr<Scene> next = builder_ ? builder_(*this, index, why) : nullptr;
  if (!next) {
    if (why.empty()) why = "scene " + std::to_string(index) + " cannot be loaded";
    log_.error(why);
    if (error) *error = why;
    return false;
  }
  scene_.reset();
  scene_ = std::move(next);
  scene_->begin();
  scene_->run_pending_starts();
  if (error) error->clear();
  return true;
}

void Engine::run_frame(float frame_seconds) {
  in_frame_ = true;
  const float unscaled = std::clamp(frame_seconds, 0.0f, Time::kMaxFrameTime);
  time_.unscaled_delta_ = unscaled;
  time_.delta_ = unscaled * time_.time_scale_;
  time_.time_ += time_.delta_;
  ++time_.frame_count_;

  if (scene_) {
    scene_->run_pending_starts();
    // The clock is double so that 1/60 s frames against 0.02 s steps do not drift; the
    // tolerance absorbs the rounding of the sums themselves.
    constexpr double kTolerance = 1e-9;
    while (scene_ && time_.fixed_time_ + time_.fixed_delta_ <= time_.time_ + kTolerance) {
      time_.fixed_time_ += time_.fixed_delta_;
      time_.in_fixed_step_ = true;
      scene_->fixed_step(time_.fixed_delta_);
      time_.in_fixed_step_ = false;
      ++fixed_step_count_;
      scene_->run_pending_starts();
    }
    scene_->frame_update();
  }
  end_frame();
  in_frame_ = false;
}

void Engine::end_frame() {
  if (scene_) scene_->flush_destroyed();
  in_frame_ = false;
  apply_pending_load();
}

void Engine::apply_pending_load() {
  if (pending_load_ < 0 || in_frame_) return;
  const int index = pending_load_;
  pending_load_ = -1;
  load_now(index, &last_load_error_);
}

void Engine::register_static_operation(std::string class_name, std::string operation,
                                       StaticOperation op) {
  static_ops_[{std::move(class_name), std::move(operation)}] = std::move(op);
}

const Engine::StaticOperation* Engine::static_operation(std::string_view class_name,
                                                        std::string_view operation) const {
  auto it = static_ops_.find(std::pair{std::string(class_name), std::string(operation)});
  return it == static_ops_.end() ? nullptr : &it->second;
}

}  // namespace uptilt
