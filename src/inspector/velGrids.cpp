#include "inspector/velGrids.h"

#include <algorithm>
#include <memory>

#include "base/utf8.h"
#include "base/text_compare.h"
#include "inspector/StrLEdit.h"
#include "inspector/velPropText.h"
#include "inspector/velPicEdit.h"
#include "platform/handles.h"
#include "platform/wide_text.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/idents.h"
#include "ui/picture.h"
#include "ui/screen_lists.h"
#include "ui/shortcut.h"

namespace ts::inspector {

using namespace ui;

namespace {

// The row record type of a set member's row.
const TPropInfo& BooleanType() {
  static const TPropInfo info{"", TTypeKind::Boolean, "Boolean", {"False", "True"}, nullptr, nullptr};
  return info;
}

std::string WithoutBlanks(const std::string& s) {
  std::string t;
  for (char ch : s)
    if (ch != ' ') t += ch;
  return t;
}

int LeadingBlanks(const std::string& s) {
  int n = 0;
  while (n < static_cast<int>(s.size()) && s[static_cast<size_t>(n)] == ' ') ++n;
  return n;
}

// The name text of a row without blanks and without its marker.
std::string SortKey(const std::string& cell) {
  std::string t = WithoutBlanks(cell);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
  return t;
}

int LocaleCompare(const std::string& a, const std::string& b) {
  const std::wstring wa = platform::ToWide(a), wb = platform::ToWide(b);
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                          static_cast<int>(wb.size())) -
         CSTR_EQUAL;
}

bool SameText(const std::string& a, const std::string& b) { return LocaleCompare(a, b) == 0; }

// The cursors of the drop-down list, sorted by name.
std::vector<std::pair<int, std::string>> SortedCursors() {
  std::vector<std::pair<int, std::string>> list(CursorIdents().begin(), CursorIdents().end());
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return LocaleCompare(a.second, b.second) < 0; });
  return list;
}

std::vector<std::string> ShortCutItems() {
  std::vector<std::string> items{"(None)"};
  for (char k = 'A'; k <= 'Z'; ++k) items.push_back(ShortCutToText(ShortCut(static_cast<unsigned short>(k), scCtrl)));
  for (unsigned shift : {0u, unsigned{scCtrl}, unsigned{scShift}, unsigned{scShift | scCtrl}})
    for (unsigned short f = VK_F1; f <= VK_F12; ++f) items.push_back(ShortCutToText(ShortCut(f, shift)));
  for (unsigned short key : {VK_INSERT, VK_DELETE})
    for (unsigned shift : {0u, unsigned{scShift}, unsigned{scCtrl}}) items.push_back(ShortCutToText(ShortCut(key, shift)));
  items.push_back(ShortCutToText(ShortCut(VK_BACK, scAlt)));
  items.push_back(ShortCutToText(ShortCut(VK_BACK, scShift | scAlt)));
  return items;
}


// The property's class: the declared one, else the class of its value.
const TClassInfo* PropClass(const TPropInfo& p, const TObject* instance) {
  if (p.classType || !instance || p.kind != TTypeKind::Class) return p.classType;
  const TObject* value = p.get(*instance).object;
  return value ? &value->ClassType() : nullptr;
}

// The property's class is `name` or descends from it (by the type's name
// when neither the record nor a value names a class).
bool PropIs(const TPropInfo& p, const char* name, const TObject* instance = nullptr) {
  const TClassInfo* c = PropClass(p, instance);
  return c ? DescendsFrom(c, name) : p.typeName == name;
}

}  // namespace

const TClassInfo& TvelPnlInspector::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c("TvelPnlInspector", &TPanel::StaticClass());
    c.Property(BoolProp<TvelPnlInspector>("Filter", &TvelPnlInspector::Filter, &TvelPnlInspector::SetFilter));
    c.Property(EnumProp<TvelPnlInspector, TvelLang>("Language", "TvelLang", {"lgNone", "lgEnglish", "lgRussian"},
                                                    &TvelPnlInspector::Language, &TvelPnlInspector::SetLanguage));
    c.Property(OwnedProp<TvelPnlInspector, TStrings>("FilterItems", &TvelPnlInspector::FilterItems));
    return c;
  }();
  return info;
}

TvelPnlInspector::TvelPnlInspector(TComponent* owner) : TPanel(owner) {
  SetBounds(0, 0, 250, 360);
  SetColor(clBtnFace);
  SetBevelOuter(bvNone);
  expandable_ = {"TDateTimeColors", "TFont",          "TBrush",          "TPen",        "TControlScrollBar",
                 "TTPDStateColors", "TCriticalValues", "TLabelState", "TSizeConstraints", "TMonthCalColors"};
  TComponent* partsOwner = owner;
  title_ = new TLabel(partsOwner);
  title_->SetParent(this);
  title_->SetAlign(alTop);
  title_->SetAlignment(taCenter);
  title_->Font().SetStyleBits(fsBold);
  selector_ = new TvelCombo(partsOwner);
  selector_->SetParent(this);
  selector_->SetAlign(alTop);
  selector_->OnSelect = [this](TObject*) {
    const int i = selector_->ItemIndex();
    if (i < 0) return;
    ShowObject(static_cast<TObject*>(selector_->ItemData(i)));
    if (ActiveGrid() && ActiveGrid()->HandleAllocated() && ::IsWindowVisible(ActiveGrid()->Handle()))
      ActiveGrid()->SetFocus();
  };
  pages_ = new TPageControl(partsOwner);
  pages_->SetParent(this);
  pages_->SetAlign(alClient);
  const char16_t* captions[] = {u"Свойства", u"События"};
  TvelStringGrid* grids[2];
  for (int i = 0; i < 2; ++i) {
    auto* sheet = new TTabSheet(partsOwner);
    sheet->SetPageControl(pages_);
    sheet->SetCaption(Utf16ToUtf8(captions[i]));
    TvelStringGrid* g = grids[i] = new TvelStringGrid(partsOwner);
    g->SetParent(sheet);
    g->SetAlign(alClient);
    g->SetColWidth(0, Width() / 3);
    g->OnRowSelected = [this, g](TObject*, int row) { RowEntered(g, row); };
    g->OnEditorKey = [this, g](TObject*, WORD key) { EditorKey(g, key); };
    g->OnEditorDblClick = [this, g](TObject*) { EditorDblClick(g); };
    g->OnEditButtonClick = [this, g](TObject*) { ButtonClick(g); };
  }
  props_ = grids[0];
  events_ = grids[1];
  props_->OnDblClick = [this](TObject*) { ToggleExpand(); };
  dropDown_ = ui::Create<TvelDropDown>(partsOwner);
  dropDown_->List()->OnTake = [this](TObject*) { TakeListItem(); };
  dropDown_->List()->OnCancel = [this](TObject*) { dropDown_->Hide(); };
  dropDown_->List()->OnDrawItem = [this](TvelList* l, int i, HDC dc, RECT r, bool sel) { DrawListItem(l, i, dc, r, sel); };
  cursorImages_ = new TImageList(partsOwner, 32);
  BuildSelector();
}

TvelPnlInspector::~TvelPnlInspector() {
  // Freed by its owner, the panel goes after the parts that owner holds
  // (made after it, freed before it): nothing is left to quiet.
  if (!Owner()) return;
  // Freed on its own, the parts outlive it with the owner: they stop calling it.
  for (TvelStringGrid* g : {props_, events_}) {
    g->OnRowSelected = nullptr;
    g->OnEditorKey = nullptr;
    g->OnEditorDblClick = nullptr;
    g->OnEditButtonClick = nullptr;
    g->OnDblClick = nullptr;
  }
  selector_->OnSelect = nullptr;
  dropDown_->List()->OnTake = nullptr;
  dropDown_->List()->OnCancel = nullptr;
  dropDown_->List()->OnDrawItem = nullptr;
}

// ---- the object selector and the handler lists ------------------------------

void TvelPnlInspector::BuildSelector() {
  if (!Application) return;
  for (TComponent* c : Application->Components()) {
    if (DescendsFrom(&c->ClassType(), "THintWindow")) continue;
    selector_->AddItem(c->Name(), c);
    AddHandlers(c, c);
    for (TComponent* owned : c->Components()) {
      selector_->AddItem(c->Name() + " - " + owned->Name(), owned);
      AddHandlers(c, owned);
    }
  }
}

void TvelPnlInspector::AddHandlers(TComponent* top, TComponent* c) {
  auto* form = As<TForm>(top);
  if (!form) return;
  for (const TPropInfo* p : c->ClassType().Properties()) {
    if (p->kind != TTypeKind::Method) continue;
    try {
      const TPropValue v = p->get(*c);
      if (!v.event) continue;
      const std::string method = form->HandlerName(v.event);
      if (method.empty()) continue;
      const std::string text = top->Name() + "." + method;
      const bool known = std::any_of(handlers_.begin(), handlers_.end(),
                                     [&](const THandlerEntry& h) { return h.text == text; });
      if (!known) handlers_.push_back({text, p->typeName, v.event});
    } catch (const std::exception&) {
    }
  }
}

std::string TvelPnlInspector::HandlerText(const void* event) const {
  if (!event) return {};
  for (const auto& [e, text] : assigned_)
    if (e == event) return text;
  for (const THandlerEntry& h : handlers_) {
    if (h.event == event) return h.text;
    // The form that declares it names it.
    const auto dot = h.text.find('.');
    TComponent* top = Application ? Application->FindComponent(h.text.substr(0, dot)) : nullptr;
    if (auto* f = As<TForm>(top); f && f->HandlerName(event) == h.text.substr(dot + 1)) return h.text;
  }
  return {};
}

// ---- building the rows --------------------------------------------------------

void TvelPnlInspector::SetFilter(bool v) {
  filter_ = v;
  // Showing the inspector itself writes Filter back while its rows are built.
  if (!building_) ShowObject(inspected_);
}

bool TvelPnlInspector::IsEditable(TObject& instance, const TPropInfo& prop) {
  switch (prop.kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64:
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
    case TTypeKind::Float:
    case TTypeKind::String:
      if (!prop.set) return false;
      prop.set(instance, prop.get(instance));
      return true;
    case TTypeKind::Class: {
      if (PropIs(prop, "TComponent")) return true;
      return prop.get(instance).object != nullptr;
    }
    default:
      // A set or character without a setter could never take a value.
      return static_cast<bool>(prop.set);
  }
}

std::string TvelPnlInspector::DisplayName(const TStructGrid& rec) const {
  switch (language_) {
    case lgEnglish:
      if (!rec.engName.empty()) return rec.engName;
      break;
    case lgRussian:
      if (!rec.rusName.empty()) return rec.rusName;
      break;
    case lgNone: break;
  }
  return rec.propName;
}

std::string TvelPnlInspector::NameCell(const TStructGrid& rec, int indent, char marker) const {
  const std::string blanks(static_cast<size_t>(indent), ' ');
  if (marker == '+') return blanks + "+" + DisplayName(rec);
  if (marker == '-') return blanks + "- " + DisplayName(rec);
  return blanks + "  " + DisplayName(rec);
}

void TvelPnlInspector::AddPropertyRow(TObject& object, const TPropInfo& prop) {
  auto rec = std::make_unique<TStructGrid>();
  rec->type = &prop;
  rec->propName = prop.name;
  rec->instance = &object;
  if (prop.kind == TTypeKind::Method) {
    const std::string value = HandlerText(prop.get(object).event);
    events_->AddRow("  " + prop.name, value, std::move(rec));
    return;
  }
  if (!IsEditable(object, prop)) return;
  const std::string value = PropValueText(prop, prop.get(object));
  const bool expandable =
      prop.kind == TTypeKind::Set ||
      (prop.kind == TTypeKind::Class &&
       std::find(expandable_.begin(), expandable_.end(), prop.typeName) != expandable_.end());
  props_->AddRow((expandable ? "+" : "  ") + prop.name, value, std::move(rec));
}

void TvelPnlInspector::ShowObject(TObject* object) {
  dropDown_->Hide();
  dropDown_->List()->ClearItems();
  listRecord_ = nullptr;
  building_ = true;
  for (TvelStringGrid* g : {props_, events_}) {
    g->SetVisible(false);
    g->ClearRows();
  }
  if (!selector_->Visible()) {
    const auto* c = As<TComponent>(object);
    title_->SetCaption("Object - " + (c ? c->Name() : std::string()));
  }
  inspected_ = object;
  nameRow_ = 0;
  if (object) {
    for (const TPropInfo* p : object->ClassType().Properties()) {
      try {
        AddPropertyRow(*object, *p);
      } catch (const std::exception&) {
        // A property that cannot be handled gets no row.
      }
    }
    ApplyDisplayNames();
    SortGrids();
    RefreshValues();
    if (filter_) ApplyFilter();
  }
  building_ = false;
  for (TvelStringGrid* g : {props_, events_}) {
    g->SetVisible(true);
    if (g->Rows() > 0) {
      int row = g == props_ ? nameRow_ : 0;
      for (int r = 0; r < g->Rows(); ++r)
        if (!lastProperty_.empty() && g->Record(r)->propName == lastProperty_) row = r;
      g->FocusCell(1, row);
      RowEntered(g, row);
    }
  }
}

void TvelPnlInspector::ApplyDisplayNames() {
  const bool lists = propNames_.Count() == rusNames_.Count() && propNames_.Count() == engNames_.Count();
  for (TvelStringGrid* g : {props_, events_})
    for (int r = 0; r < g->Rows(); ++r) {
      TStructGrid* rec = g->Record(r);
      if (!rec) continue;
      if (lists) {
        const int i = propNames_.IndexOf(rec->propName);
        if (i >= 0) {
          rec->rusName = rusNames_[i];
          rec->engName = engNames_[i];
        }
      }
      const std::string cell = g->Cell(0, r);
      const int indent = LeadingBlanks(cell);
      const std::string rest = cell.substr(static_cast<size_t>(indent));
      if (rest.starts_with("+")) g->SetCell(0, r, NameCell(*rec, indent, '+'));
      else if (rest.starts_with("- ")) g->SetCell(0, r, NameCell(*rec, indent, '-'));
      else g->SetCell(0, r, NameCell(*rec, std::max(0, indent - 2), ' '));
    }
}

void TvelPnlInspector::SortGrids() {
  for (TvelStringGrid* g : {props_, events_})
    g->SortRows([](const std::string& a, const std::string& b) { return LocaleCompare(SortKey(a), SortKey(b)) < 0; });
}

void TvelPnlInspector::ApplyFilter() {
  for (int i = 0; i < filterItems_.Count(); ++i)
    for (TvelStringGrid* g : {props_, events_})
      for (int r = 0; r < g->Rows(); ++r)
        if (SameText(g->Record(r) ? g->Record(r)->propName : std::string(), filterItems_[i])) {
          if (g == props_ && SameText(filterItems_[i], "Name")) nameRow_ = 0;
          else if (g == props_ && r < nameRow_) --nameRow_;
          g->DeleteRow(r);
          break;
        }
}

// ---- values -------------------------------------------------------------------

int TvelPnlInspector::SetRowAbove(TvelStringGrid* grid, int row) const {
  for (int r = row - 1; r >= 0; --r) {
    const TStructGrid* rec = grid->Record(r);
    if (rec && rec->type && rec->type->kind == TTypeKind::Set && rec->instance == grid->Record(row)->instance)
      return r;
  }
  return -1;
}

std::string TvelPnlInspector::RowValueText(TvelStringGrid* grid, int row) const {
  const TStructGrid* rec = grid->Record(row);
  if (!rec || !rec->instance) return {};
  if (const TPropInfo* p = rec->instance->ClassType().FindProperty(rec->propName)) {
    if (p->kind == TTypeKind::Method) return HandlerText(p->get(*rec->instance).event);
    return PropValueText(*p, p->get(*rec->instance), true);
  }
  // A set member's row.
  const int setRow = SetRowAbove(grid, row);
  if (setRow < 0) return {};
  const TStructGrid* setRec = grid->Record(setRow);
  const TPropInfo* setProp = setRec->instance->ClassType().FindProperty(setRec->propName);
  if (!setProp) return {};
  const auto& names = setProp->enumNames;
  const auto it = std::find(names.begin(), names.end(), rec->propName);
  if (it == names.end()) return {};
  const int64_t bits = setProp->get(*setRec->instance).ordinal;
  return (bits >> (it - names.begin())) & 1 ? "True" : "False";
}

void TvelPnlInspector::RefreshValues() {
  for (TvelStringGrid* g : {props_, events_})
    for (int r = 0; r < g->Rows(); ++r) {
      try {
        const std::string text = RowValueText(g, r);
        if (g->Cell(1, r) != text) g->SetCell(1, r, text);
      } catch (const std::exception&) {
      }
      if (g == props_ && g->Record(r) && g->Record(r)->propName == "Name" && g->Record(r)->instance == inspected_)
        nameRow_ = r;
    }
  if (auto* c = As<TComponent>(inspected_); c && ObjectTreeRefresher()) ObjectTreeRefresher()(c);
  if (!building_)
    if (TvelStringGrid* g = ActiveGrid(); g && g->Record(g->Row())) lastProperty_ = g->Record(g->Row())->propName;
}

TvelStringGrid* TvelPnlInspector::ActiveGrid() const {
  return pages_->ActivePageIndex() == 1 ? events_ : props_;
}

// ---- expansion ----------------------------------------------------------------

void TvelPnlInspector::ToggleExpand() {
  TvelStringGrid* g = props_;
  const int row = g->Row();
  TStructGrid* rec = g->Record(row);
  listRecord_ = nullptr;  // rows may go
  if (!rec || !rec->type || !rec->instance) return;
  const TTypeKind kind = rec->type->kind;
  if (kind != TTypeKind::Set && kind != TTypeKind::Class) return;
  const std::string cell = g->Cell(0, row);
  const std::string bare = WithoutBlanks(cell);
  if (bare.empty() || (bare[0] != '+' && bare[0] != '-')) return;
  const bool inspectedRow = rec->instance == inspected_;
  const int indent = inspectedRow ? 0 : LeadingBlanks(cell);
  const std::string childIndent(static_cast<size_t>(indent + 4), ' ');
  const TPropInfo* prop = rec->instance->ClassType().FindProperty(rec->propName);
  if (!prop) return;
  g->SetEditorMode(false);
  g->BeginUpdate();
  if (bare[0] == '+') {
    g->SetCell(0, row, NameCell(*rec, indent, '-'));
    int at = row + 1;
    if (kind == TTypeKind::Set) {
      const int64_t bits = prop->get(*rec->instance).ordinal;
      for (size_t i = 0; i < prop->enumNames.size(); ++i) {
        auto child = std::make_unique<TStructGrid>();
        child->type = &BooleanType();
        child->propName = prop->enumNames[i];
        child->instance = rec->instance;
        g->InsertRow(at++, childIndent + prop->enumNames[i], (bits >> i) & 1 ? "True" : "False", std::move(child));
      }
    } else if (TObject* obj = prop->get(*rec->instance).object) {
      for (const TPropInfo* p : obj->ClassType().Properties()) {
        auto child = std::make_unique<TStructGrid>();
        child->type = p;
        child->propName = p->name;
        child->instance = obj;
        std::string name = childIndent + p->name, value;
        try {
          if (p->kind != TTypeKind::Method) value = PropValueText(*p, p->get(*obj));
        } catch (const std::exception&) {
        }
        if (p->kind == TTypeKind::Set) name = std::string(static_cast<size_t>(indent + 2), ' ') + "+" + p->name;
        g->InsertRow(at++, name, value, std::move(child));
      }
    }
  } else {
    g->SetCell(0, row, NameCell(*rec, indent, '+'));
    if (kind == TTypeKind::Set) {
      for (size_t i = 0; i < prop->enumNames.size() && g->Record(row + 1) &&
                         g->Record(row + 1)->instance == rec->instance &&
                         g->Record(row + 1)->type == &BooleanType();
           ++i)
        g->DeleteRow(row + 1);
    } else {
      TObject* obj = prop->get(*rec->instance).object;
      while (obj && g->Record(row + 1) && g->Record(row + 1)->instance == obj) g->DeleteRow(row + 1);
    }
  }
  g->EndUpdate();
  ApplyDisplayNames();
  if (filter_) ApplyFilter();
  RowEntered(g, g->Row());
}

// ---- the editor -----------------------------------------------------------------

TEditType TvelPnlInspector::EditTypeOf(TvelStringGrid* grid, int row) const {
  const TStructGrid* rec = grid->Record(row);
  TEditType previous = grid->Editor()->EditType();
  if (!rec || !rec->type) return previous;
  const TPropInfo& p = *rec->type;
  const std::string& t = p.typeName;
  switch (p.kind) {
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
    case TTypeKind::Method:
      return edList;
    case TTypeKind::Set:
      return edNormalSet;
    case TTypeKind::Integer:
    case TTypeKind::Int64:
    case TTypeKind::Char:
    case TTypeKind::Float:
    case TTypeKind::String:
      if (t == "TColor" || t == "TCursor" || t == "TShortCut" || t == "TFontCharset" || t == "TFontName") return edList;
      if (p.kind == TTypeKind::String &&
          (p.name == "FileName" || p.name == "DefaultExt" || p.name == "Hint" || p.name == "EditMask"))
        return edPointerChange;
      return edNormal;
    case TTypeKind::Class: {
      const TClassInfo* c = nullptr;
      try {
        c = PropClass(p, rec->instance);
      } catch (const std::exception&) {
      }
      TEditType e = previous;
      bool any = false;
      auto rule = [&](bool match, TEditType kind) {
        if (match) e = kind, any = true;
      };
      rule(DescendsFrom(c, "TPersistent"), edPointer);
      rule(DescendsFrom(c, "TCollection"), edPointer);
      rule(DescendsFrom(c, "TMenu"), edList);
      rule(DescendsFrom(c, "TWinControl"), edList);
      rule(DescendsFrom(c, "TComponent"), edList);
      rule(t == "TMenuItem", edPointer);
      rule(DescendsFrom(c, "TList"), edPointer);
      rule(t == "TTPDLinks", edPointer);
      rule(DescendsFrom(c, "TMonthCalColors") || t == "TTPDStateColors" || t == "TCriticalValues" ||
               DescendsFrom(c, "TBrush") || DescendsFrom(c, "TPen") || DescendsFrom(c, "TControlScrollBar") ||
               DescendsFrom(c, "TSizeConstraints"),
           edNormalSet);
      return any ? e : previous;
    }
  }
  return previous;
}

void TvelPnlInspector::RowEntered(TvelStringGrid* grid, int row) {
  grid->Editor()->SetEditType(EditTypeOf(grid, row));
  if (!building_ && grid->Record(row)) lastProperty_ = grid->Record(row)->propName;
}

void TvelPnlInspector::EditorKey(TvelStringGrid* grid, WORD key) {
  if (key == VK_F3) {
    RowInformation(grid, grid->Row());
    return;
  }
  grid->Editor()->SelectAll();
  ApplyValue();
}

void TvelPnlInspector::RowInformation(TvelStringGrid* grid, int row) {
  const TStructGrid* rec = grid->Record(row);
  if (!rec) return;
  std::string text = "Name: " + rec->propName + "\rRusName: " + rec->rusName + "\r";
  text += rec->instance ? "Parent Object: " + rec->instance->ClassName() : "Parent Object: nil";
  text += "\rClassName: " + (rec->type ? rec->type->typeName : std::string());
  ShowMessage(text);
}

void TvelPnlInspector::ValueError() {
  ::MessageBeep(0);
  if (Application)
    Application->MessageBox(Utf16ToUtf8(u"Неверное значение свойства."), Utf16ToUtf8(u"Ошибка").c_str(),
                            MB_OK | MB_ICONERROR);
}

// ---- writing ------------------------------------------------------------------

void TvelPnlInspector::ApplyValue() {
  TvelStringGrid* g = ActiveGrid();
  const int row = g->Row();
  if (!g->Record(row)) return;
  try {
    WriteValue(g, row);
  } catch (const std::exception&) {
    ValueError();
  }
  WriteBackOwner(g, row);
  if (g->EditorMode()) g->Editor()->SelectAll();
  RefreshValues();
  if (g->Record(row)) lastProperty_ = g->Record(row)->propName;
}

void TvelPnlInspector::WriteValue(TvelStringGrid* grid, int row) {
  const TStructGrid& rec = *grid->Record(row);
  const std::string text = grid->Cell(1, row);
  if (!rec.instance) throw std::invalid_argument("no object");
  TObject& obj = *rec.instance;
  const TPropInfo* p = obj.ClassType().FindProperty(rec.propName);
  if (!p) {
    ToggleSetMember(grid, row, text);
    return;
  }
  // An object the class owns without a setter was changed in place.
  if (p->kind == TTypeKind::Class && grid->Editor()->EditType() == edPointer) {
    if (p->set && !PropIs(*p, "TStrings", &obj)) p->set(obj, p->get(obj));
    return;
  }
  if (!p->set) throw std::invalid_argument("read-only");
  switch (p->kind) {
    case TTypeKind::Char:
      return;
    case TTypeKind::Set:
      throw std::invalid_argument("a set is changed by its members");
    case TTypeKind::Class: {
      TPropValue v;
      if (!text.empty()) {
        TvelList* list = dropDown_->List();
        // The list last filled may belong to another row: fill it for this one.
        if (listRecord_ != &rec) FillList(rec, text);
        bool found = false;
        for (int i = 0; i < list->ItemCount() && list->ItemObject(i); ++i)
          if (SameText(list->ItemText(i), text)) {
            found = true;
            list->SetItemIndex(i);
            break;
          }
        if (!found) throw std::invalid_argument("no such component");
        v.object = list->ItemObject(list->ItemIndex());
      }
      p->set(obj, v);
      return;
    }
    case TTypeKind::Method: {
      TPropValue v;
      if (!text.empty()) {
        const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                     [&](const THandlerEntry& h) { return SameText(h.text, text); });
        if (it == handlers_.end()) throw std::invalid_argument("no such handler");
        v.event = it->event;
        p->set(obj, v);
        const void* mine = p->get(obj).event;
        std::erase_if(assigned_, [&](const auto& a) { return a.first == mine; });
        if (mine) assigned_.emplace_back(mine, it->text);
        return;
      }
      p->set(obj, v);
      return;
    }
    default:
      p->set(obj, TextToValue(*p, text));
  }
}

void TvelPnlInspector::ToggleSetMember(TvelStringGrid* grid, int row, const std::string& text) {
  const int setRow = SetRowAbove(grid, row);
  if (setRow < 0) throw std::invalid_argument("no set");
  const TStructGrid& setRec = *grid->Record(setRow);
  const TPropInfo* setProp = setRec.instance->ClassType().FindProperty(setRec.propName);
  if (!setProp || !setProp->set) throw std::invalid_argument("no set");
  const auto& names = setProp->enumNames;
  const auto it = std::find(names.begin(), names.end(), grid->Record(row)->propName);
  if (it == names.end()) throw std::invalid_argument("no member");
  const int64_t bit = int64_t{1} << (it - names.begin());
  TPropValue v = setProp->get(*setRec.instance);
  const std::string now = (v.ordinal & bit) ? "True" : "False";
  if (text != "True" && text != "False") throw std::invalid_argument("not a boolean");
  if (text == now) return;
  v.ordinal ^= bit;
  setProp->set(*setRec.instance, v);
}

void TvelPnlInspector::WriteBackOwner(TvelStringGrid* grid, int row) {
  for (int r = row; r >= 0; --r) {
    const TStructGrid* rec = grid->Record(r);
    if (!rec || rec->instance != inspected_) continue;
    try {
      const TPropInfo* p = inspected_->ClassType().FindProperty(rec->propName);
      if (p && p->kind == TTypeKind::Class && p->set && !PropIs(*p, "TStrings"))
        p->set(*inspected_, p->get(*inspected_));
    } catch (const std::exception&) {
    }
    return;
  }
}

// ---- value buttons, dialogs and the drop-down list ------------------------------------------

void TvelPnlInspector::ButtonClick(TvelStringGrid* grid) {
  if (grid->Editor()->EditType() == edList) DropDownList(true);
  else EditByDialog();
}

void TvelPnlInspector::EditorDblClick(TvelStringGrid* grid) {
  const TStructGrid* rec = grid->Record(grid->Row());
  if (!rec || !rec->type) return;
  const TEditType type = grid->Editor()->EditType();
  if (type == edPointer || type == edPointerChange) {
    EditByDialog();
    return;
  }
  if (type != edList) return;
  if (rec->type->typeName == "TColor") {
    EditByDialog();
    return;
  }
  DropDownList(false);
  TvelList* list = dropDown_->List();
  if (list->ItemCount() == 0) return;
  const std::string current = grid->Cell(1, grid->Row());
  int i = list->ItemIndex();
  for (int step = 0; step < list->ItemCount(); ++step) {
    i = (i + 1) % list->ItemCount();
    if (list->ItemText(i) != current) break;
  }
  list->SetItemIndex(i);
  grid->SetCell(1, grid->Row(), list->ItemText(i));
  ApplyValue();
}

void TvelPnlInspector::EditByDialog() {
  TvelStringGrid* g = ActiveGrid();
  const int row = g->Row();
  const TStructGrid* rec = g->Record(row);
  if (!rec || !rec->type || !rec->instance) return;
  const TPropInfo& p = *rec->type;
  const std::string text = g->Cell(1, row);
  TComponent* dialogOwner = Owner();
  if (p.typeName == "TColor") {
    TColorDialog dlg(nullptr);
    try {
      dlg.SetColor(StringToColor(text));
    } catch (const std::exception&) {
    }
    if (!dlg.Execute()) return;
    g->SetCell(1, row, ColorToString(dlg.Color()));
  } else if (p.kind == TTypeKind::Class && PropIs(p, "TFont", rec->instance)) {
    auto* font = static_cast<TFont*>(p.get(*rec->instance).object);
    if (!font) return;
    TFontDialog dlg(nullptr);
    dlg.SetForceFontExist(true);
    dlg.Font().Assign(*font);
    if (!dlg.Execute()) return;
    font->Assign(dlg.Font());
  } else if ((p.typeName == "TFileName" && p.name == "Filename") ||
             (p.kind == TTypeKind::String && p.name == "FileName")) {
    TOpenDialog dlg(nullptr);
    const bool media = p.typeName == "TFileName" && rec->instance->ClassName() == "TMediaPlayer";
    dlg.SetFilter(media ? "All files (*.*)|*.*|Wave files (*.wav)|*.wav|Midi files (*.mid)|*.mid|"
                          "Video for Windows (*.avi)|*.avi"
                        : "All files (*.*)|*.*");
    dlg.SetFileName(text);
    if (dlg.Execute()) g->SetCell(1, row, dlg.FileName());
    else if (p.typeName == "TFileName" && p.name == "Filename") return;
  } else if (p.kind == TTypeKind::Class && PropIs(p, "TStrings")) {
    if (auto* lines = As<TStrings>(p.get(*rec->instance).object)) {
      auto dlg = ui::CreateUnique<TStrEditDlg>(dialogOwner);
      dlg->Memo()->Lines().Assign(*lines);
      if (dlg->ShowModal() == mrOk) lines->Assign(dlg->Memo()->Lines());
    }
  } else if (p.kind == TTypeKind::Class &&
             (PropIs(p, "TBitmap") || PropIs(p, "TIcon") || PropIs(p, "TPicture"))) {
    TObject* image = p.get(*rec->instance).object;
    auto dlg = std::make_unique<TPictDialog>(dialogOwner);
    TPicture& edited = dlg->Image()->Picture();
    if (auto* picture = As<TPicture>(image)) edited.Assign(*picture);
    else if (auto* graphic = As<TGraphic>(image)) edited.Assign(graphic);
    if (dlg->Execute()) {
      if (auto* picture = As<TPicture>(image)) {
        picture->Assign(edited);
      } else if (auto* bitmap = As<TBitmap>(image)) {
        if (auto* b = As<TBitmap>(edited.Graphic())) bitmap->Assign(*b);
        else bitmap->Assign(TBitmap());
      } else if (auto* icon = As<TIcon>(image)) {
        if (auto* i = As<TIcon>(edited.Graphic())) icon->Assign(*i);
        else icon->Assign(TIcon());
      }
    }
  } else if (p.kind == TTypeKind::String && p.name == "Hint") {
    auto dlg = ui::CreateUnique<TStrEditDlg>(dialogOwner);
    dlg->Memo()->SetText(text);
    if (dlg->ShowModal() == mrOk) g->SetCell(1, row, dlg->Memo()->Text());
  }
  if (g->EditorMode()) g->Editor()->SelectAll();
  ApplyValue();
}

void TvelPnlInspector::FillList(const TStructGrid& rec, const std::string& editText) {
  TvelList* list = dropDown_->List();
  list->ClearItems();
  listRecord_ = &rec;
  listKind_ = ListKind::Other;
  const TPropInfo& p = *rec.type;
  const std::string& t = p.typeName;
  std::vector<std::pair<std::string, TObject*>> items;
  bool sorted = false;
  if (t == "TColor") {
    listKind_ = ListKind::Color;
    for (const auto& [c, name] : ColorIdents()) items.emplace_back(name, nullptr);
  } else if (t == "TCursor") {
    listKind_ = ListKind::Cursor;
    for (const auto& [c, name] : SortedCursors()) items.emplace_back(name, nullptr);
  } else if (t == "TShortCut") {
    for (const std::string& s : ShortCutItems()) items.emplace_back(s, nullptr);
  } else if (t == "TFontCharset") {
    for (const auto& [c, name] : CharsetIdents()) items.emplace_back(name, nullptr);
  } else if (t == "TFontName") {
    for (const std::string& f : ScreenFonts()) items.emplace_back(f, nullptr);
  } else if (p.kind == TTypeKind::Enumeration || p.kind == TTypeKind::Boolean) {
    for (const std::string& n : p.enumNames) items.emplace_back(n, nullptr);
    sorted = true;
  } else if (p.kind == TTypeKind::Class) {
    if (Application && Application->MainForm() && p.classType)
      for (TComponent* c : Application->MainForm()->Components())
        if (c->InheritsFrom(*p.classType)) items.emplace_back(c->Name(), c);
    sorted = true;
  } else if (p.kind == TTypeKind::Method) {
    for (const THandlerEntry& h : handlers_)
      if (h.eventType == t) items.emplace_back(h.text, nullptr);
    sorted = true;
  }
  if (sorted)
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return LocaleCompare(a.first, b.first) < 0; });
  for (const auto& [text, obj] : items) list->AddItem(text, obj);
  int selected = list->ItemCount() > 0 ? 0 : -1;
  if (!editText.empty())
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->ItemText(i) == editText) {
        selected = i;
        break;
      }
  list->SetItemIndex(selected);
}

void TvelPnlInspector::DropDownList(bool show) {
  TvelStringGrid* g = ActiveGrid();
  const TStructGrid* rec = g->Record(g->Row());
  if (!rec || !rec->type) return;
  listGrid_ = g;
  FillList(*rec, g->Cell(1, g->Row()));
  if (show) PlaceDropDown(g);
}

void TvelPnlInspector::PlaceDropDown(TvelStringGrid* grid) {
  TvelList* list = dropDown_->List();
  const int itemHeight = listKind_ == ListKind::Cursor ? 32 : list->StandardItemHeight();
  list->SetItemHeight(itemHeight);
  int offset = listKind_ == ListKind::Cursor ? 40 : listKind_ == ListKind::Color ? 18 : 0;
  const int count = list->ItemCount();
  int height;
  if (count > 8) {
    height = 8 * itemHeight + 2;
    offset += 25;
  } else {
    height = (count == 0 ? 1 : count) * itemHeight + 2;
    offset += 10;
  }
  // The longest item by character count, measured in pixels.
  std::string longest;
  for (int i = 0; i < count; ++i)
    if (list->ItemText(i).size() > longest.size()) longest = list->ItemText(i);
  const RECT editor = [&] {
    RECT r{};
    ::GetWindowRect(grid->Editor()->Handle(), &r);
    return r;
  }();
  const int editorWidth = editor.right - editor.left;  // with its button
  const int width = std::max(editorWidth, offset + TextWidth(list->Font(), longest));
  const int left = width > editorWidth ? editor.right - width : editor.left;
  int top = editor.bottom;
  if (top + height > ::GetSystemMetrics(SM_CYSCREEN)) top = editor.top - height;
  dropDown_->SetBounds(left, top, width, height);
  dropDown_->Show();
  ::SetWindowPos(dropDown_->Handle(), HWND_TOPMOST, left, top, width, height, SWP_SHOWWINDOW);
  list->SetFocus();
  if (list->ItemIndex() >= 0) ::SendMessageA(list->Handle(), LB_SETCURSEL, static_cast<WPARAM>(list->ItemIndex()), 0);
}

void TvelPnlInspector::TakeListItem() {
  TvelList* list = dropDown_->List();
  TvelStringGrid* g = listGrid_ ? listGrid_ : ActiveGrid();
  const int i = list->ItemIndex();
  dropDown_->Hide();
  if (i < 0) return;
  g->SetCell(1, g->Row(), list->ItemText(i));
  if (g->HandleAllocated()) g->SetFocus();
  ApplyValue();
}

void TvelPnlInspector::DrawListItem(TvelList* list, int index, HDC dc, RECT rect, bool) {
  const std::string text = list->ItemText(index);
  RECT textRect = rect;
  if (listKind_ == ListKind::Color) {
    TColor color = clBlack;
    IdentToColor(text, color);
    RECT swatch{rect.left + 1, rect.top + (rect.bottom - rect.top - 16) / 2, rect.left + 17, 0};
    swatch.bottom = swatch.top + 16;
    const platform::UniqueGdiObject brush(::CreateSolidBrush(ColorToRGB(color)));
    ::FillRect(dc, &swatch, static_cast<HBRUSH>(brush.get()));
    ::FrameRect(dc, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    textRect.left += 18 + 2;
  } else if (listKind_ == ListKind::Cursor) {
    CursorImages();
    const auto cursors = SortedCursors();
    for (size_t k = 0; k < cursors.size(); ++k)
      if (cursors[k].second == text && cursorImageIndex_[k] >= 0) {
        RECT image{rect.left, rect.top, rect.left + 32, rect.top + 32};
        ::FillRect(dc, &image, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        cursorImages_->Draw(dc, rect.left, rect.top, cursorImageIndex_[k]);
      }
    textRect.left += 33;
  }
  std::wstring wide = platform::ToWide(text);
  ::DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The cursors' pictures are made the first time a cursor list draws: most
// inspectors never show one.
TImageList* TvelPnlInspector::CursorImages() {
  if (cursorImageIndex_.empty()) {
    for (const auto& [cursor, name] : SortedCursors()) {
      const HCURSOR h = ScreenCursor(cursor);
      cursorImageIndex_.push_back(h ? cursorImages_->AddIcon(h) : -1);
    }
  }
  return cursorImages_;
}

std::function<void(TComponent*)>& ObjectTreeRefresher() {
  static std::function<void(TComponent*)> refresher;
  return refresher;
}

}  // namespace ts::inspector
