#!/usr/bin/env bash
# Installs every package the program, its tests and its benchmarks need.
# Safe to run again: packages already there are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev libqt6printsupport6 libgl-dev
  # Qt's own texts (standard buttons, context menus) in Croatian: qtbase_hr.qm
  qt6-translations-l10n
  # the typeface of the printed invoices (Croatian letters, embedded in the PDF)
  fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev libzip-dev libpugixml-dev libzint-dev libfmt-dev
  libgtest-dev googletest
  # readers of our files, for the tests
  python3 python3-dbf libxml2-utils zxing-cpp-tools
  # LibreOffice reads the filled statement workbooks back in the tests and
  # turns a legacy .xls template into .xlsx for the program; its word
  # processor reads back the letters made for invoices
  libreoffice-calc libreoffice-writer
  # the e-invoices are checked by the EN 16931 rules, an XSLT 2.0
  # stylesheet that Saxon-HE runs on Java
  libsaxonhe-java default-jre-headless
  # certificates for the TLS tests of the mail and the backup service
  openssl
  # a second reader of the backup archives (AES ZIP), for their tests
  p7zip-full
  # a second double-entry program to check the trial balances against
  ledger
  # the HTML-to-PDF converter of the reports' PDF output, also run by its test
  chromium
  # libtiff's joiner and TIFF-to-PDF converter of scanned pages (the program
  # runs them, so do their tests), and poppler's reader that counts the pages
  libtiff-tools poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
