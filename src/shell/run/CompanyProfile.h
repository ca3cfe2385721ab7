#pragma once

namespace shell::run {

// The company profile's step of a report: the first record of USUARIO (or, when that
// position cannot be read, the last one) gives NOMEUSUARIO its first 40 characters of
// the company's name. USUARIO must be open. Without any record the name stays as it is.
void readCompanyProfile();

} // namespace shell::run
