#pragma once

// The answer to a permission question, for every asker (the platform's permissions and the
// device permission controller alike).
enum class PermissionStatus { granted, denied, permanentlyDenied, restricted, limited };
