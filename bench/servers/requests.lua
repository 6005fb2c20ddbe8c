-- wrk script: sends the requests of a file, one a line, in turn from a random start. A line is a
-- path (a GET) or "POST <path> <form body>".
local lines = {}
local at = 0

function init(args)
  for line in io.lines(args[1]) do
    lines[#lines + 1] = line
  end
  at = math.random(#lines)
end

function request()
  at = at % #lines + 1
  local line = lines[at]
  local path, body = line:match("^POST (%S+) (.*)$")
  if path then
    return wrk.format("POST", path, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
  end
  return wrk.format("GET", line)
end
