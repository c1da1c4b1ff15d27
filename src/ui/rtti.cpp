#include "ui/rtti.h"

namespace ts::ui {

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    if (c == &other) return true;
  return false;
}

TClassInfo& TClassInfo::Property(TPropInfo info) {
  props_.push_back(std::move(info));
  return *this;
}

TClassInfo& TClassInfo::Methods(std::vector<TMethodInfo> methods) {
  for (TMethodInfo& m : methods) methods_.push_back(std::move(m));
  return *this;
}

std::vector<std::string> TClassInfo::MethodNames() const {
  std::vector<std::string> names;
  for (const TMethodInfo& m : methods_) names.push_back(m.Name());
  return names;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c; c = c->parent_) chain.insert(chain.begin(), c);
  std::vector<const TPropInfo*> out;
  for (const TClassInfo* c : chain) {
    for (const TPropInfo& p : c->props_) {
      bool replaced = false;
      for (auto& q : out)
        if (q->name == p.name) {
          q = &p;
          replaced = true;
        }
      if (!replaced) out.push_back(&p);
    }
  }
  return out;
}

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
  for (const TClassInfo* c = this; c; c = c->parent_)
    for (const TPropInfo& p : c->props_)
      if (p.name == name) return &p;
  return nullptr;
}

}  // namespace ts::ui
