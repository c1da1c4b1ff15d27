#pragma once
// The component model: objects with a class of their own, components with a
// name and an owner that frees them.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/rtti.h"

namespace ts::ui {

// Declares the class's registered type information.
#define TS_CLASS_INFO()                          \
 public:                                         \
  static const ::ts::ui::TClassInfo& StaticClass(); \
  const ::ts::ui::TClassInfo& ClassType() const override { return StaticClass(); }

class TObject {
 public:
  virtual ~TObject() = default;
  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().ClassName(); }
  bool InheritsFrom(const TClassInfo& c) const { return ClassType().InheritsFrom(c); }
};

class TComponent : public TObject {
  TS_CLASS_INFO()
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  TComponent* Owner() const { return owner_; }
  // Owned components in creation order.
  const std::vector<TComponent*>& Components() const { return components_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* FindComponent(const std::string& name) const;

 private:
  void Insert(TComponent* c) { components_.push_back(c); }
  void Remove(TComponent* c);

  std::string name_;
  int tag_ = 0;
  TComponent* owner_;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};

// The toolkit's one type test: `o` as a T when its class is T or derives
// from it, by the class information (null otherwise).
template <class T>
T* As(TObject* o) {
  static_assert(std::is_same_v<decltype(&T::ClassType), const TClassInfo& (T::*)() const>,
                "the class registers no class information of its own");
  return o && o->InheritsFrom(T::StaticClass()) ? static_cast<T*>(o) : nullptr;
}

template <class T>
const T* As(const TObject* o) {
  return As<T>(const_cast<TObject*>(o));
}

// Creates a component owned by `owner` and gives it its name.
template <class T, class... Args>
T* Make(TComponent* owner, const std::string& name, Args&&... args) {
  T* c = new T(owner, std::forward<Args>(args)...);
  c->SetName(name);
  return c;
}

}  // namespace ts::ui
