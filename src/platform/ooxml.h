// Office Open XML packages (.xlsx, .docx): the ZIP of XML parts that both
// the workbook and the document layers open, read part by part and save
// with some parts written anew.
//
// Saving copies the package into a temporary file beside the target,
// replaces the written parts there (every other part stays byte for byte)
// and renames it over the target only when it is complete, so a failure
// leaves the target as it was. Used by the platform layer only.
#pragma once

#include <cstdint>
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/env.h"
#include "platform/status.h"

struct zip;

namespace platform::ooxml {

// The name without its namespace prefix ("w:p" -> "p").
std::string_view local(const char* name);
// The namespace prefix of a node with its colon ("w:"), empty for none.
std::string prefix_of(const pugi::xml_node& n);
// The first element child named `name` in any prefix.
pugi::xml_node child(const pugi::xml_node& n, std::string_view name);
// The attribute `name` in any namespace prefix ("r:id").
pugi::xml_attribute attribute(const pugi::xml_node& n, std::string_view name);

// The part's name of a relationship target seen from the folder `base`
// ("xl/"): a target starting with '/' from the package root, "a/../" folded.
std::string resolve_target(const std::string& base, std::string_view target);
// The relationships part of a part ("xl/workbook.xml" ->
// "xl/_rels/workbook.xml.rels").
std::string rels_of(const std::string& part);
// The folder of a part with its slash ("xl/"), empty at the root.
std::string dir_of(const std::string& part);

// A parsed part as the bytes of a part: the XML declaration, then the
// document unindented.
std::string part_bytes(const pugi::xml_document& d);

// One part written anew: its name in the package and its bytes.
using part = std::pair<std::string, std::string>;

class package {
 public:
  package(package&&) noexcept;
  package& operator=(package&&) noexcept;
  ~package();

  // Opens the package `path`. not_found "Obrazac NAME ne postoji." when it
  // is missing; damaged with `damaged_message` when it is no ZIP.
  static result<package> open(const std::string& path, std::string damaged_message);

  const std::string& path() const { return path_; }
  // A damaged status with the message given at opening and `what` as its
  // context.
  status damaged(const std::string& what) const;

  // The largest part read: that of the XML readers (xml.h).
  static constexpr uint64_t largest_part = uint64_t{64} << 20;
  // The bytes of a part; not_found when the package has none of that name,
  // invalid_input when it unpacks to more than largest_part.
  result<std::string> read(const std::string& name);
  // A part parsed, keeping blanks and processing instructions.
  status parse(const std::string& name, pugi::xml_document& d);
  // The main part, named by the package's officeDocument relationship;
  // damaged when there is none.
  result<std::string> main_part();

  // Saves the package as `target` (which may be its own path) with `parts`
  // replaced or added and the parts named in `dropped` left out. On
  // failure (io, "Popunjeni obrazac NAME nije spremljen.") `target` is as
  // it was and no temporary file stays.
  status save(env& e, const std::string& target, const std::vector<part>& parts,
              const std::vector<std::string>& dropped = {});

 private:
  package(std::string path, std::string damaged_message, struct ::zip* z);
  std::string path_, damaged_message_;
  struct ::zip* zip_ = nullptr;
};

// The namespace of relationship types ("…/officeDocument", "…/styles").
inline constexpr std::string_view relationship_types =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A part of a new package: its name, its content type and its XML (after
// the declaration, which is added).
struct new_part {
  std::string name, content_type, xml;
};

// Writes a new package `target` of `parts`, with the temporary file and
// rename of save(): `[Content_Types].xml` names every part by its content
// type (relationship parts by their extension), `_rels/.rels` the first
// part as the package's main part.
status write_package(env& e, const std::string& target, const std::vector<new_part>& parts);

}  // namespace platform::ooxml
