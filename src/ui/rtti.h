#pragma once
// Run-time type information of the toolkit: each class registers its
// published properties (name, kind, type, getter, setter, enumeration names)
// and each form its published event handlers by name, so that tools can list
// and change the live objects of the program.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ts::ui {

class TObject;

enum class TTypeKind { Integer, Int64, Enumeration, Set, String, Class, Method, Boolean };

// A property value travels as text for strings, as a number otherwise
// (ordinal of an enumeration, bits of a set, address of an object).
struct TPropValue {
  int64_t ordinal = 0;
  std::string text;
  TObject* object = nullptr;
};

struct TPropInfo {
  std::string name;
  TTypeKind kind;
  std::string typeName;                // "Integer", "TCaption", "TAlign", ...
  std::vector<std::string> enumNames;  // enumeration and set element names
  std::function<TPropValue(const TObject&)> get;
  std::function<void(TObject&, const TPropValue&)> set;  // empty = read-only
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
template <class C>
TPropInfo IntProp(std::string name, int (C::*getter)() const, void (C::*setter)(int),
                  std::string typeName = "Integer") {
  TPropInfo p{std::move(name), TTypeKind::Integer, std::move(typeName), {}, nullptr, nullptr};
  p.get = [getter](const TObject& o) { return TPropValue{(static_cast<const C&>(o).*getter)(), {}, nullptr}; };
  if (setter)
    p.set = [setter](TObject& o, const TPropValue& v) { (static_cast<C&>(o).*setter)(static_cast<int>(v.ordinal)); };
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

}  // namespace ts::ui
