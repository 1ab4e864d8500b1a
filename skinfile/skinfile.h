#pragma once
// The skin file format shared by Kovra and KovraSkinner.
