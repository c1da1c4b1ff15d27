#pragma once
// Run-time type information of the toolkit: each class registers its
// published properties (name, kind, type, getter, setter, enumeration names)
// and each form its published event handlers by name, so that tools can list
// and change the live objects of the program.
#include <any>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ts::ui {

class TObject;

enum class TTypeKind { Integer, Int64, Enumeration, Set, String, Class, Method, Boolean, Float, Char };

// A property value travels as text for strings, as a number otherwise
// (ordinal of an enumeration, bits of a set, address of an object, the
// value of a floating-point property); an event as the address of the event
// member that holds its handler (null: none).
struct TPropValue {
  int64_t ordinal = 0;
  std::string text;
  TObject* object = nullptr;
  double number = 0;
  const void* event = nullptr;
};

struct TPropInfo {
  std::string name;
  TTypeKind kind;
  std::string typeName;                // "Integer", "TCaption", "TAlign", ...
  std::vector<std::string> enumNames;  // enumeration and set element names
  std::function<TPropValue(const TObject&)> get;
  std::function<void(TObject&, const TPropValue&)> set;  // empty = read-only
  // Class kind: the property's declared class.
  const class TClassInfo* classType = nullptr;
};

// A published method: its name and the member function it names, of any
// event signature.
class TMethodInfo {
 public:
  template <class C, class M>
  TMethodInfo(std::string name, M C::*member) : name_(std::move(name)), member_(member) {}
  const std::string& Name() const { return name_; }
  // True when this entry names `member`.
  template <class P>
  bool Names(P member) const {
    const P* mine = std::any_cast<P>(&member_);
    return mine && *mine == member;
  }

 private:
  std::string name_;
  std::any member_;
};

// An entry of a class's method table, named by the member itself.
#define TS_METHOD(Class, member) ::ts::ui::TMethodInfo(#member, &Class::member)

class TClassInfo {
 public:
  TClassInfo(std::string name, const TClassInfo* parent) : name_(std::move(name)), parent_(parent) {}
  const std::string& ClassName() const { return name_; }
  const TClassInfo* ClassParent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& other) const;

  TClassInfo& Property(TPropInfo info);
  // The class's published methods (a form's event handlers).
  TClassInfo& Methods(std::vector<TMethodInfo> methods);

  // Every published property of the class and its ancestors, ancestors first;
  // a redeclared name keeps its first place and takes the newer definition.
  std::vector<const TPropInfo*> Properties() const;
  const TPropInfo* FindProperty(const std::string& name) const;
  // The names of the class's own published methods, in table order.
  std::vector<std::string> MethodNames() const;
  // The published method of the class or an ancestor that is `member`
  // (null: not published).
  template <class P>
  const TMethodInfo* FindMethod(P member) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
      for (const TMethodInfo& m : c->methods_)
        if (m.Names(member)) return &m;
    return nullptr;
  }

 private:
  std::string name_;
  const TClassInfo* parent_;
  std::vector<TPropInfo> props_;
  std::vector<TMethodInfo> methods_;
};

// Helpers that build property records from member access.
// An integer of any integral or enumeration type V (TColor, TCursor...).
template <class C, class V>
TPropInfo IntProp(std::string name, V (C::*getter)() const, void (C::*setter)(std::type_identity_t<V>),
                  std::string typeName = "Integer") {
  TPropInfo p{std::move(name), TTypeKind::Integer, std::move(typeName), {}, nullptr, nullptr};
  p.get = [getter](const TObject& o) {
    return TPropValue{static_cast<int64_t>((static_cast<const C&>(o).*getter)()), {}, nullptr};
  };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(static_cast<V>(v.ordinal)); };
  return p;
}

template <class C>
TPropInfo BoolProp(std::string name, bool (C::*getter)() const, void (C::*setter)(bool)) {
  TPropInfo p{std::move(name), TTypeKind::Boolean, "Boolean", {"False", "True"}, nullptr, nullptr};
  p.get = [getter](const TObject& o) { return TPropValue{(static_cast<const C&>(o).*getter)() ? 1 : 0, {}, nullptr}; };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(v.ordinal != 0); };
  return p;
}

template <class C>
TPropInfo StrProp(std::string name, std::string (C::*getter)() const, void (C::*setter)(const std::string&),
                  std::string typeName = "string") {
  TPropInfo p{std::move(name), TTypeKind::String, std::move(typeName), {}, nullptr, nullptr};
  p.get = [getter](const TObject& o) { return TPropValue{0, (static_cast<const C&>(o).*getter)(), nullptr}; };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(v.text); };
  return p;
}

template <class C, class E>
TPropInfo EnumProp(std::string name, std::string typeName, std::vector<std::string> names, E (C::*getter)() const,
                   void (C::*setter)(E)) {
  TPropInfo p{std::move(name), TTypeKind::Enumeration, std::move(typeName), std::move(names), nullptr, nullptr};
  p.get = [getter](const TObject& o) {
    return TPropValue{static_cast<int64_t>((static_cast<const C&>(o).*getter)()), {}, nullptr};
  };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(static_cast<E>(v.ordinal)); };
  return p;
}

template <class C>
TPropInfo FloatProp(std::string name, double (C::*getter)() const, void (C::*setter)(double),
                    std::string typeName = "Double") {
  TPropInfo p{std::move(name), TTypeKind::Float, std::move(typeName), {}, nullptr, nullptr};
  p.get = [getter](const TObject& o) {
    TPropValue v;
    v.number = (static_cast<const C&>(o).*getter)();
    return v;
  };
  if (setter) p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(v.number); };
  return p;
}

// A set: bit n stands for the member named names[n].
template <class C>
TPropInfo BitSetProp(std::string name, std::string typeName, std::vector<std::string> names,
                     unsigned (C::*getter)() const, void (C::*setter)(unsigned)) {
  TPropInfo p{std::move(name), TTypeKind::Set, std::move(typeName), std::move(names), nullptr, nullptr};
  p.get = [getter](const TObject& o) { return TPropValue{(static_cast<const C&>(o).*getter)(), {}, nullptr}; };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(static_cast<unsigned>(v.ordinal)); };
  return p;
}

// An event: `member` holds the handler (a std::function). Writing copies
// the handler of another event of the same type, or clears it (null).
template <class C, class F>
TPropInfo EventProp(std::string name, std::string typeName, F C::*member) {
  TPropInfo p{std::move(name), TTypeKind::Method, std::move(typeName), {}, nullptr, nullptr};
  p.get = [member](const TObject& o) {
    TPropValue v;
    const F& f = static_cast<const C&>(o).*member;
    if (f) v.event = &f;
    return v;
  };
  p.set = [member](TObject& o, const TPropValue& v) {
    F& f = static_cast<C&>(o).*member;
    if (&f == v.event) return;
    f = v.event ? *static_cast<const F*>(v.event) : F();
  };
  return p;
}

}  // namespace ts::ui
