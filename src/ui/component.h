#pragma once
// The component model: objects with a class of their own, components with a
// name and an owner that frees them.
#include <concepts>
#include <memory>
#include <stdexcept>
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

// An object whose contents another of its kind can take over.
class TPersistent : public TObject {
  TS_CLASS_INFO()
};

class TComponent : public TPersistent {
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

 protected:
  // The owner, or an owner above it, is about to be freed: before any of
  // its destructors, so it and its components are still whole. Passes the
  // notice on to the owned components; a component that talks back to its
  // owner (a dialog, a list with events) quiets down here.
  virtual void OwnerDestroying();
  // Tells the owned components, last created first, that this one is going.
  void TellOwnedDestroying();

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

// An object-valued property of class T (T registers its class information).
template <class C, class T>
TPropInfo ClassProp(std::string name, T* (C::*getter)() const, void (C::*setter)(T*)) {
  TPropInfo p{std::move(name), TTypeKind::Class, T::StaticClass().ClassName(), {}, nullptr, nullptr};
  p.classType = &T::StaticClass();
  p.get = [getter](const TObject& o) { return TPropValue{0, {}, (static_cast<const C&>(o).*getter)()}; };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) {
      T* value = nullptr;
      if (v.object) {
        if (!v.object->InheritsFrom(T::StaticClass())) throw std::invalid_argument("object of another class");
        value = static_cast<T*>(v.object);
      }
      (static_cast<C&>(o).*setter)(value);
    };
  return p;
}

// An object the class owns and publishes (a font, a string list): read-only
// as a reference; writing assigns the given object's contents to it.
template <class C, class T>
TPropInfo OwnedProp(std::string name, T& (C::*getter)()) {
  TPropInfo p{std::move(name), TTypeKind::Class, T::StaticClass().ClassName(), {}, nullptr, nullptr};
  p.classType = &T::StaticClass();
  p.get = [getter](const TObject& o) {
    return TPropValue{0, {}, &(const_cast<C&>(static_cast<const C&>(o)).*getter)()};
  };
  p.set = [getter](TObject& o, const TPropValue& v) {
    if (!v.object || !v.object->InheritsFrom(T::StaticClass())) throw std::invalid_argument("object of another class");
    T& mine = (static_cast<C&>(o).*getter)();
    if (&mine != v.object) mine.Assign(static_cast<const T&>(*v.object));
  };
  return p;
}

// Creates a component owned by `owner` and gives it its name.
// (Only for arguments the constructor takes: the control builder's
// arguments, a TBounds among them, go to the builder.)
template <class T, class... Args>
  requires std::constructible_from<T, TComponent*, Args...>
T* Make(TComponent* owner, const std::string& name, Args&&... args) {
  static_assert(!requires { T::kMadeByCreate; }, "forms are made by ui::Create, which runs their loaded step");
  T* c = new T(owner, std::forward<Args>(args)...);
  c->SetName(name);
  return c;
}

}  // namespace ts::ui
