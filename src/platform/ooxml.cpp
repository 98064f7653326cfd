/*
 * Reads and writes ZIP packages of XML parts through libzip and pugixml. A package keeps one
 * read-only archive handle from open() to its destruction: read() unpacks a part, parse() builds a
 * document from what read() gives, and main_part() parses the root relationships to find where the
 * content starts. save() and write_package() both end in finish(), the one with a copy of the file
 * and the other with a new archive. The free functions compare names without their prefix and work
 * out the paths of parts.
 */
#include "platform/ooxml.h"

#include <zip.h>

namespace platform::ooxml {

namespace {

// Blank-only text and processing instructions are not in pugixml's defaults and would vanish when
// a parsed part is written back. The XML declaration stays out of the tree, so part_bytes() writes
// its own.
constexpr unsigned parse_flags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_pi;

std::string serialize(const pugi::xml_document& d) {
  struct sink : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } w;
  // Raw format adds no indentation or line breaks, which would turn into text in parts where
  // blanks count.
  d.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(w.out);
}

status not_saved(const std::string& target, const std::string& what) {
  return status(error_kind::io, "Popunjeni obrazac " + file_name(target) + " nije spremljen.",
                target + ": " + what);
}

// The temporary file a package is written into before it takes its name.
std::string temporary_of(const std::string& target) {
  // In the target's own folder, so the rename in finish() stays on one file system: "out/a.xlsx"
  // is written as "out/.a.xlsx.novi".
  return join_path(parent_dir(target), "." + file_name(target) + ".novi");
}

// Puts `parts` into the open archive `out` (replacing parts of the same
// name), leaves out `dropped` and closes it; the archive is discarded on
// failure.
status write_parts(zip_t* out, const std::string& target, const std::vector<part>& parts,
                   const std::vector<std::string>& dropped) {
  // `what` is a string of its own by now, so the text taken from zip_strerror() outlives the
  // archive discarded here.
  auto fail = [&](const std::string& what) {
    zip_discard(out);
    return not_saved(target, what);
  };
  for (const auto& [name, bytes] : parts) {
    // The last 0 leaves the bytes with the caller. libzip does not copy them and reads them only
    // in zip_close(), so `parts` must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
    if (!src) return fail(zip_strerror(out));
    zip_int64_t i = zip_name_locate(out, name.c_str(), 0);
    if ((i >= 0 ? zip_file_replace(out, static_cast<zip_uint64_t>(i), src, 0)
                : zip_file_add(out, name.c_str(), src, 0)) < 0) {
      // The archive takes the source over only when the add or replace succeeds; after a failure
      // it is still ours to free.
      zip_source_free(src);
      return fail(name + ": " + zip_strerror(out));
    }
  }
  // Runs after the writing, so a name in both lists ends up left out. A name the archive does not
  // have is passed over without an error.
  for (const std::string& name : dropped) {
    zip_int64_t i = zip_name_locate(out, name.c_str(), 0);
    if (i >= 0 && zip_delete(out, static_cast<zip_uint64_t>(i)) != 0)
      return fail(name + ": " + zip_strerror(out));
  }
  // The changes so far were only noted in memory; libzip writes the file here, so a full disk
  // shows up at this point. A failed close leaves the archive open, and fail() then discards it.
  if (zip_close(out) != 0) return fail(zip_strerror(out));
  return {};
}

// Opens the temporary file (a copy of the package, or new), writes the
// parts into it and renames it over `target`.
status finish(env& e, const std::string& temp, const std::string& target, int flags,
              const std::vector<part>& parts, const std::vector<std::string>& dropped) {
  int err = 0;
  zip_t* out = zip_open(temp.c_str(), flags, &err);
  if (!out) {
    (void)e.remove(temp);
    return not_saved(target, "zip_open " + std::to_string(err));
  }
  if (status st = write_parts(out, target, parts, dropped); !st.ok()) {
    (void)e.remove(temp);
    return st;
  }
  // write_parts() has closed the archive by now; renaming any sooner would put an unfinished file
  // in the target's place.
  if (status st = e.rename(temp, target); !st.ok()) {
    (void)e.remove(temp);
    return st;
  }
  return {};
}

}  // namespace

// The result points into `name` and must not outlive the node or string it came from.
std::string_view local(const char* name) {
  std::string_view n(name);
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

std::string prefix_of(const pugi::xml_node& n) {
  std::string_view name(n.name());
  auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node child(const pugi::xml_node& n, std::string_view name) {
  // The type check passes over the blank text that parse() keeps between elements. No match gives
  // a null node, on which further pugixml lookups give null again.
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && local(c.name()) == name) return c;
  return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (local(a.name()) == name) return a;
  return {};
}

std::string resolve_target(const std::string& base, std::string_view target) {
  if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
  std::string path = base + std::string(target);
  std::vector<std::string> parts;
  size_t start = 0;
  // Folds the path piece by piece: "xl/worksheets/" with "../styles.xml" pushes "xl" and
  // "worksheets", ".." takes "worksheets" off, and the result is "xl/styles.xml". A ".." with
  // nothing left to take off is ignored. The last piece sets `start` past the size, which ends the
  // loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string piece = path.substr(start, end - start);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string rels_of(const std::string& part) {
  auto slash = part.rfind('/');
  std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return dir + "_rels/" + name + ".rels";
}

std::string dir_of(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::string part_bytes(const pugi::xml_document& d) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + serialize(d);
}

package::package(std::string path, std::string damaged_message, zip_t* z)
    : path_(std::move(path)), damaged_message_(std::move(damaged_message)), zip_(z) {}

package::package(package&& o) noexcept
    : path_(std::move(o.path_)),
      damaged_message_(std::move(o.damaged_message_)),
      zip_(std::exchange(o.zip_, nullptr)) {}

package& package::operator=(package&& o) noexcept {
  if (this != &o) {
    // The handle held so far would leak if it were merely overwritten. The exchange below empties
    // `o`, so its destructor does not discard the same archive again.
    if (zip_) zip_discard(zip_);
    path_ = std::move(o.path_);
    damaged_message_ = std::move(o.damaged_message_);
    zip_ = std::exchange(o.zip_, nullptr);
  }
  return *this;
}

package::~package() {
  if (zip_) zip_discard(zip_);
}

result<package> package::open(const std::string& path, std::string damaged_message) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!z) {
    if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN)
      return status(error_kind::not_found, "Obrazac " + file_name(path) + " ne postoji.", path);
    return status(error_kind::damaged, std::move(damaged_message),
                  path + ": zip " + std::to_string(err));
  }
  return package(path, std::move(damaged_message), z);
}

status package::damaged(const std::string& what) const {
  return status(error_kind::damaged, damaged_message_, path_ + ": " + what);
}

result<std::string> package::read(const std::string& name) {
  zip_stat_t st;
  zip_stat_init(&st);
  // zip_stat() marks in `valid` which fields it filled in; without a size there is neither a bound
  // to check nor a buffer length.
  if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return status(error_kind::not_found, "Obrazac nema dijela " + name + ".", path_ + ": " + name);
  // A small file may unpack to a huge part: none is taken beyond what the
  // XML readers take (a workbook of an outside program is read whole).
  if (st.size > largest_part)
    return status(error_kind::invalid_input,
                  "Datoteka " + file_name(path_) + " je prevelika: njezin dio " + name +
                      " raspakiran ima više od " + std::to_string(largest_part >> 20) + " MB.",
                  path_ + ": " + name + " " + std::to_string(st.size));
  zip_file_t* f = zip_fopen(zip_, name.c_str(), 0);
  if (!f) return damaged(name + ": " + zip_strerror(zip_));
  std::string out(static_cast<size_t>(st.size), '\0');
  zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
  zip_fclose(f);
  // A read error gives a negative count, and a count short of the stated size means a truncated
  // part; a partly filled buffer is never returned.
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return damaged(name);
  return out;
}

status package::parse(const std::string& name, pugi::xml_document& d) {
  auto text = read(name);
  if (!text) return text.error();
  auto r = d.load_buffer(text->data(), text->size(), parse_flags, pugi::encoding_utf8);
  if (!r) return damaged(name + ": " + r.description());
  return {};
}

result<std::string> package::main_part() {
  pugi::xml_document root_rels;
  if (status st = parse("_rels/.rels", root_rels); !st.ok()) return st;
  for (pugi::xml_node r : root_rels.document_element().children()) {
    std::string_view type = r.attribute("Type").value();
    // Only the end of the type is compared, so the namespace in front of it may vary. The first
    // match wins, and its target is resolved from the package root, hence the empty base.
    if (local(r.name()) == "Relationship" && type.ends_with("/officeDocument"))
      return resolve_target("", r.attribute("Target").value());
  }
  return damaged("no officeDocument relationship");
}

status package::save(env& e, const std::string& target, const std::vector<part>& parts,
                     const std::vector<std::string>& dropped) {
  const std::string temp = temporary_of(target);
  // A temporary file left by an interrupted run would otherwise be in the way of the copy.
  if (e.exists(temp)) (void)e.remove(temp);
  // Copies the file at path_ as it is on disk now; the handle zip_ takes no part in saving.
  if (status st = e.copy_file(path_, temp); !st.ok()) {
    (void)e.remove(temp);
    return std::move(st).with_context(temp);
  }
  return finish(e, temp, target, 0, parts, dropped);
}

status write_package(env& e, const std::string& target, const std::vector<new_part>& parts) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  std::string types =
      decl +
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  std::vector<part> all;
  for (const new_part& p : parts) {
    // Relationship parts have their type by their extension.
    if (!p.name.ends_with(".rels"))
      types += "<Override PartName=\"/" + p.name + "\" ContentType=\"" + p.content_type + "\"/>";
    // Each part gets the declaration here, so `p.xml` must come without one.
    all.emplace_back(p.name, decl + p.xml);
  }
  all.emplace_back("[Content_Types].xml", types + "</Types>");
  // front() needs at least one part. The order of `parts` matters here: the first one becomes the
  // target of rId1, which main_part() finds on reading.
  if (!parts.empty())
    all.emplace_back("_rels/.rels",
                     decl +
                         "<Relationships "
                         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" +
                         std::string(relationship_types) + "/officeDocument\" Target=\"" +
                         parts.front().name + "\"/></Relationships>");
  const std::string temp = temporary_of(target);
  if (e.exists(temp)) (void)e.remove(temp);
  // `all` owns the bytes libzip reads at closing, so it has to live until finish() returns.
  return finish(e, temp, target, ZIP_CREATE | ZIP_TRUNCATE, all, {});
}

}  // namespace platform::ooxml
