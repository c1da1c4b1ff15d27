#include "ui/component.h"

#include <algorithm>

namespace ts::ui {

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info("TObject", nullptr);
  return info;
}

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info("TPersistent", &TObject::StaticClass());
  return info;
}

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TComponent", &TPersistent::StaticClass());
    c.Property(StrProp<TComponent>("Name", &TComponent::Name, &TComponent::SetName, "TComponentName"));
    c.Property(IntProp<TComponent>("Tag", &TComponent::Tag, &TComponent::SetTag, "Longint"));
    return c;
  }();
  return info;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Owned components go in reverse order of creation.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
  if (owner_) owner_->Remove(this);
}

void TComponent::OwnerDestroying() { TellOwnedDestroying(); }

void TComponent::TellOwnedDestroying() {
  // A copy: a notice may free components.
  const std::vector<TComponent*> owned(components_.rbegin(), components_.rend());
  for (TComponent* c : owned)
    if (std::find(components_.begin(), components_.end(), c) != components_.end()) c->OwnerDestroying();
}

void TComponent::Remove(TComponent* c) {
  if (destroying_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_)
    if (c->name_ == name) return c;
  return nullptr;
}

}  // namespace ts::ui
