// The mail that hands a printed invoice or offer to the customer.
#include "invoices/prints/posta_kupcu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::temp_dir;

// Records what would be started instead of starting it.
class recording_programs final : public platform::programs {
 public:
  // The tests read this list after the call; each entry owns copies of the program and its
  // arguments, so it doesn't depend on the references passed to start.
  std::vector<std::pair<std::string, std::vector<std::string>>> started;

  // Every name counts as found and comes back unchanged, so the result doesn't depend on which
  // mail programs the machine has.
  platform::result<std::string> find(std::string_view name) override { return std::string(name); }
  platform::status start(std::string_view program, const std::vector<std::string>& args,
                         const std::string&, int) override {
    started.emplace_back(std::string(program), args);
    return {};
  }
  // A call here succeeds but isn't recorded: only start fills the list the tests count.
  platform::result<platform::run_output> run(std::string_view, const std::vector<std::string>&,
                                             const platform::run_options&) override {
    return platform::run_output{};
  }
};

// The stray spaces at the ends of the fields are deliberate: the subject must come out with
// exactly one space between the parts.
settings::record firm() {
  settings::record k;
  k.korime1 = "Osnovna škola  ";
  k.korime2 = " Ivana Gorana Kovačića";
  k.kormjesto = "Vrbovsko ";
  return k;
}

TEST(posta_kupcu, names_the_firm_and_the_document_and_attaches_the_file) {
  const auto m =
      invoices::posta_kupcu(firm(), "račun 12-1-1", "/tmp/x/racun_12.pdf", "kupac@primjer.hr");
  EXPECT_EQ(m.to, "kupac@primjer.hr");
  EXPECT_EQ(m.subject, "Osnovna škola Ivana Gorana Kovačića Vrbovsko račun 12-1-1");
  // The body carries only the file name; the directory stays in the attachment path.
  EXPECT_EQ(m.body, "racun_12.pdf");
  EXPECT_EQ(m.attachment, "/tmp/x/racun_12.pdf");
}

TEST(posta_kupcu, starts_the_mail_program_only_after_yes_and_with_the_file_there) {
  temp_dir dir;
  const std::string pdf = dir.file("racun_12.pdf");
  ASSERT_TRUE(platform::default_env().write_file_atomic(pdf, "%PDF-1.4\n").ok());
  struct row {
    const char* name;
    bool yes;
    bool file_there;
    const char* korputemail;
    const char* program;  // nullptr: nothing started
  };
  // An empty setting falls back to xdg-email, and a path padded with spaces must be started
  // without them.
  const row rows[] = {
      {"yes, default client", true, true, "", "xdg-email"},
      {"yes, client of the settings", true, true, " /usr/bin/thunderbird ", "/usr/bin/thunderbird"},
      {"no", false, true, "", nullptr},
      {"file gone", true, false, "", nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    settings::record k = firm();
    k.korputemail = r.korputemail;
    recording_programs progs;
    std::string asked;
    // In the "file gone" row the path lies in the same temporary directory, but nothing was
    // written there.
    const auto m = invoices::posta_kupcu(k, "račun 12-1-1",
                                         r.file_there ? pdf : dir.file("nema.pdf"), "k@p.hr");
    const auto st =
        invoices::posalji_kupcu(platform::default_env(), progs, k, m, [&](const std::string& q) {
          asked = q;
          return r.yes;
        });
    // A refusal and a missing file both end in an ok status, with nothing started.
    EXPECT_TRUE(st.ok());
    // This holds for the row without a file too: the question is put whether or not the attachment
    // exists.
    EXPECT_EQ(asked, "Zaista želite poslati račun?");
    if (!r.program) {
      EXPECT_TRUE(progs.started.empty());
      continue;
    }
    ASSERT_EQ(progs.started.size(), 1u);
    EXPECT_EQ(progs.started[0].first, r.program);
    const auto& a = progs.started[0].second;
    ASSERT_FALSE(a.empty());
    // Whichever program is started, the customer's address is the last argument.
    EXPECT_EQ(a.back(), "k@p.hr");
  }
}

}  // namespace
