#pragma once
// Lookups in a built PE tree for the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe/pe_tree.h"

namespace ts::pe::testing {

// The first node with this text (in flat order), or fails the test.
inline const InfoNode& Node(const Tree& tree, const std::string& text) {
  for (const InfoNode& n : tree.nodes)
    if (n.text == text) return n;
  ADD_FAILURE() << "no node " << text;
  static const InfoNode kNone;
  return kNone;
}

inline size_t NodeIndex(const Tree& tree, const std::string& text) {
  for (size_t i = 0; i < tree.nodes.size(); ++i)
    if (tree.nodes[i].text == text) return i;
  ADD_FAILURE() << "no node " << text;
  return 0;
}

inline bool HasNode(const Tree& tree, const std::string& text) {
  for (const InfoNode& n : tree.nodes)
    if (n.text == text) return true;
  return false;
}

inline std::vector<std::string> ChildTexts(const Tree& tree, const InfoNode& node) {
  std::vector<std::string> texts;
  for (size_t c : node.children) texts.push_back(tree.nodes[c].text);
  return texts;
}

inline std::vector<std::string> AllTexts(const Tree& tree) {
  std::vector<std::string> texts;
  for (const InfoNode& n : tree.nodes) texts.push_back(n.text);
  return texts;
}

// The node of the first entry below the `name` entry of resource `type`
// (its language entry in the usual three levels); 0 when there is none.
inline size_t LeafIndex(const Tree& tree, const std::string& type, const std::string& name) {
  for (size_t c : Node(tree, type).children)
    if (tree.nodes[c].text == name && !tree.nodes[c].children.empty())
      return tree.nodes[c].children[0];
  ADD_FAILURE() << "no resource " << type << "/" << name;
  return 0;
}

}  // namespace ts::pe::testing
